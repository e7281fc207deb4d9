#pragma once

namespace ZEPHRA {

// Keeps the run-time choice lists of the user-defined controls built while any holder lives: the
// first holder builds them, the last one frees them. A page opened before the keys overview thus
// shows a stored channel assignment instead of "No Assign". GUI thread only.
class UserDefinedListsLease {
public:
    UserDefinedListsLease();
    ~UserDefinedListsLease();
    UserDefinedListsLease(const UserDefinedListsLease&) = delete;
    UserDefinedListsLease& operator=(const UserDefinedListsLease&) = delete;

    static int holders();
};

} // namespace ZEPHRA
