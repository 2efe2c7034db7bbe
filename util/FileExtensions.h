// The file types that the add-in recognises.
#pragma once

#include <string_view>

// Without the dot, and always compared ignoring case.
namespace Extension
{
constexpr std::wstring_view Part = L"qvnprt";
constexpr std::wstring_view Assembly = L"qvnasm";
constexpr std::wstring_view Drawing = L"qvndrw";
constexpr std::wstring_view OldPart = L"prt";
constexpr std::wstring_view OldDrawing = L"drw";
constexpr std::wstring_view Dwg = L"dwg";
constexpr std::wstring_view Dxf = L"dxf";
constexpr std::wstring_view Vrml = L"wrl";
constexpr std::wstring_view ThemeFile = L"theme.xml";

// clang-format off
constexpr std::wstring_view All[] = {
    L"3dm", ThemeFile, L"ai", L"asmdot", L"asm", Assembly, L"bdf", L"brd", L"pgr", L"ckd", OldDrawing, Drawing,
    L"drwdot", Dwg, Dxf, L"emn", L"iam", L"idb", L"iges", L"igs", L"ipt", L"lfp", L"par", OldPart, Part,
    L"prtdot", L"psd", L"psm", L"sat", L"qvnlfp", L"step", L"stl", L"stp", L"vda", Vrml, L"xas", L"xmt_bin",
    L"xmt_txt", L"xpr", L"x_b", L"x_t"};
// clang-format on
} // namespace Extension

// Whether convert and print tasks accept the file as a source.
[[nodiscard]] bool gbIsSourceFileType(std::wstring_view path);
