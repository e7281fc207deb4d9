#pragma once

// The manager tests' process set-up: the shipped definitions in ./Descriptor, the console's item
// classes bound, the application up, and a user-data folder "UserData" of the test's own (the
// mixer type stays the console's). Call from SetUpTestSuite; fails the test on any error.
namespace ManagerTest {

void startConsoleItems();

} // namespace ManagerTest
