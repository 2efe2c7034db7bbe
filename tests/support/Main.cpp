/*
 * Runs the tests with OLE initialized on the main thread.
 */
#include "tests/support/Testing.h"

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    OleInitialize(nullptr);
    const int result = RUN_ALL_TESTS();
    OleUninitialize();
    return result;
}
