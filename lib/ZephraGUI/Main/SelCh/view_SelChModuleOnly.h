#pragma once

#include "ZephraGUI/Main/SelCh/view_AbstractSelCh.h"

namespace ZEPHRA {

// A module page with no controls: the modules no channel kind of this console has keep their
// registered page names, so an opening still lands on a page of their own.
class View_SelChModuleOnly : public View_AbstractSelCh {
    Q_OBJECT
public:
    View_SelChModuleOnly(UIWidgets::ViewInfo* viewInfo, QWidget* parent, int32_t module, const char* name);
};

class View_SelChMember : public View_SelChModuleOnly {
    Q_OBJECT
public:
    View_SelChMember(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
};

class View_SelChLeveler : public View_SelChModuleOnly {
    Q_OBJECT
public:
    View_SelChLeveler(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
};

class View_SelChDucker : public View_SelChModuleOnly {
    Q_OBJECT
public:
    View_SelChDucker(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
};

} // namespace ZEPHRA
