// The host's tree-list control: a tree of an owner's rows with a check box on each, offered to this process as
// a COM class for as long as the object exists.
#pragma once

#include "framework/Platform.h"

namespace host
{
class TreeListService
{
public:
    TreeListService();
    TreeListService(const TreeListService&) = delete;
    TreeListService& operator=(const TreeListService&) = delete;
    ~TreeListService();

private:
    DWORD miRegistration = 0;
};
} // namespace host
