/*
 * Holds the licence notices as a table of constant C strings, with no code that acts on them. An
 * introduction comes first, then one section for each listed library or font, and the program's
 * own licence comes last. Each entry is a whole section whose lines carry their own line breaks,
 * so a reader can take the entries in order and join or show them as they are. The closing null
 * pointer marks the end, which spares the reader a count.
 */
#include "ZephraGUI/Setting/util_LicenceTexts.h"

namespace ZEPHRA {

// The compiler joins adjacent literals, so the comma after a section's last line is what separates
// it from the next. Without that comma two sections would merge into one entry and still compile.
// A section opens with a "##* " title line, and all but the last close with "##--"; a new section
// placed before the last one needs both. The nullptr must stay at the very end, or a loop that
// looks for it would run past the array. Quotes inside the texts need a backslash.
const char* const kLicenceTexts[] = {
    "##* Licences\n"
    "This program contains software of other authors, listed below with the licence each is used under.\n"
    "##--\n",

    "##* Qt 5\n"
    "The Qt 5 libraries are used under the GNU Lesser General Public License version 3 (LGPL-3.0).\n"
    "You may replace the Qt libraries the program uses with a modified version of your own.\n"
    "The licence text is available at https://www.gnu.org/licenses/lgpl-3.0.html\n"
    "##--\n",

    "##* expat\n"
    "Used under the MIT licence:\n"
    "Permission is hereby granted, free of charge, to any person obtaining a copy of this software and\n"
    "associated documentation files (the \"Software\"), to deal in the Software without restriction,\n"
    "including without limitation the rights to use, copy, modify, merge, publish, distribute, sublicense,\n"
    "and/or sell copies of the Software, and to permit persons to whom the Software is furnished to do so,\n"
    "subject to the following conditions:\n"
    "The above copyright notice and this permission notice shall be included in all copies or substantial\n"
    "portions of the Software.\n"
    "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED.\n"
    "##--\n",

    "##* zlib\n"
    "Used under the zlib licence:\n"
    "This software is provided 'as-is', without any express or implied warranty. In no event will the\n"
    "authors be held liable for any damages arising from the use of this software.\n"
    "Permission is granted to anyone to use this software for any purpose, including commercial\n"
    "applications, and to alter it and redistribute it freely, subject to the following restrictions:\n"
    "1. The origin of this software must not be misrepresented; you must not claim that you wrote the\n"
    "original software.\n"
    "2. Altered source versions must be plainly marked as such, and must not be misrepresented as being\n"
    "the original software.\n"
    "3. This notice may not be removed or altered from any source distribution.\n"
    "##--\n",

    "##* jemalloc\n"
    "Used under the BSD 2-Clause licence:\n"
    "Redistribution and use in source and binary forms, with or without modification, are permitted\n"
    "provided that the following conditions are met:\n"
    "1. Redistributions of source code must retain the above copyright notice, this list of conditions\n"
    "and the following disclaimer.\n"
    "2. Redistributions in binary form must reproduce the above copyright notice, this list of conditions\n"
    "and the following disclaimer in the documentation and/or other materials provided with the\n"
    "distribution.\n"
    "THIS SOFTWARE IS PROVIDED BY THE COPYRIGHT HOLDERS AND CONTRIBUTORS \"AS IS\" AND ANY EXPRESS OR\n"
    "IMPLIED WARRANTIES ARE DISCLAIMED.\n"
    "##--\n",

    "##* M+ fonts\n"
    "The M+ fonts are used under the SIL Open Font License version 1.1 (OFL-1.1).\n"
    "The licence text is available at https://openfontlicense.org\n"
    "##--\n",

    "##* This program\n"
    "This program is distributed under the licence of the project, found in the files it is\n"
    "distributed with.\n",

    nullptr,
};

} // namespace ZEPHRA
