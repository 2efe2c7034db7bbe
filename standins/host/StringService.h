// The host's localised texts, offered to this process as a COM class for as long as the object exists.
#pragma once

#include "framework/Platform.h"

#include <map>
#include <string>
#include <tuple>

namespace host
{
class StringService
{
public:
    using Texts = std::map<std::tuple<std::wstring, std::wstring, long>, std::wstring>; // by file, section, id

    explicit StringService(Texts texts);
    StringService(const StringService&) = delete;
    StringService& operator=(const StringService&) = delete;
    ~StringService();

private:
    DWORD miRegistration = 0;
};
} // namespace host
