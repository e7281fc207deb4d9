#pragma once

namespace MMS {

class CollectionNode;
class ParameterNode;

// One child of a collection node: a parameter or a child collection.
struct TreeChild
{
    CollectionNode* collection;
    ParameterNode* parameter;

    bool isParameter() const { return parameter != nullptr; }
};

} // namespace MMS
