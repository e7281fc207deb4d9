#pragma once

#include "ZephraCoreServices/ZephraChStripCollection.h"

namespace ZEPHRA {

// Builds the editor's channel-strip collection with its eight fader banks: input 0 to 2,
// output 3, group 7, custom 4 and 5, remote 6.
class ZephraEditorChStripCollectionFactory : public ZephraChStripCollectionFactory {
public:
    // Null when the collection cannot be made; a bank that cannot be made is left out.
    ZephraChStripCollection* createChStripCollection() override;
};

} // namespace ZEPHRA
