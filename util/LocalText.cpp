#include "util/LocalText.h"

#include "sdk/Phrasebook.h"

std::wstring goLocalText(TextId text, const wchar_t* table, const wchar_t* file)
{
    return TSS_internal(text.miId, text.mpEnglish, table, file);
}
