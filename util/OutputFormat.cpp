#include "util/OutputFormat.h"

#include "util/LocalText.h"

namespace
{
constexpr std::pair<OutputFormat, TextId> oFormats[] = {
    {OutputFormat::Prompt, {57, L"<Prompt the user>"}},
    {OutputFormat::Pdf3D, {185, L"3D PDF - MBD (*.pdf)"}},
    {OutputFormat::Lattice, {58, L"3D Lattice (*.3dlat)"}},
    {OutputFormat::Acis, {59, L"ACIS (*.sat)"}},
    {OutputFormat::Illustrator, {60, L"Adobe Illustrator (*.ai)"}},
    {OutputFormat::Pdf, {61, L"Adobe PDF (*.pdf)"}},
    {OutputFormat::Photoshop, {62, L"Adobe Photoshop (*.psd)"}},
    {OutputFormat::Pellion, {63, L"Pellion Graphics (*.pgr)"}},
    {OutputFormat::Dxf, {64, L"DXF Format (*.dxf)"}},
    {OutputFormat::Dwg, {65, L"DWG Format (*.dwg)"}},
    {OutputFormat::Vistrel, {66, L"Vistrel (*.vprt; *.vasm; *.vdrw)"}},
    {OutputFormat::Rmq, {67, L"RMQ-File (*.rmq)"}},
    {OutputFormat::Hsf, {68, L"HOOPS HSF (*.hsf)"}},
    {OutputFormat::Iges, {69, L"IGES (*.igs)"}},
    {OutputFormat::Jpeg, {70, L"JPEG (*.jpg)"}},
    {OutputFormat::Xaml, {71, L"Microsoft XAML (*.xaml)"}},
    {OutputFormat::Parasolid, {72, L"Parasolid (*.x_t)"}},
    {OutputFormat::ParasolidBinary, {73, L"Parasolid Binary (*.x_b)"}},
    {OutputFormat::Step, {142, L"STEP (*.step)"}},
    {OutputFormat::Stl, {74, L"STL (*.stl)"}},
    {OutputFormat::Tif, {75, L"TIF (*.tif)"}},
    {OutputFormat::Vdafs, {77, L"VDAFS (*.vda)"}},
    {OutputFormat::Vrml, {78, L"VRML (*.wrl)"}},
};
} // namespace

const std::map<OutputFormat, std::wstring>& goGetFormatNames()
{
    static const auto names = [] {
        std::map<OutputFormat, std::wstring> localised;
        for (const auto& [format, text] : oFormats)
            localised.emplace(format, goLocalText(text));
        return localised;
    }();
    return names;
}

std::wstring goGetFormatName(OutputFormat format)
{
    const auto& names = goGetFormatNames();
    const auto found = names.find(format);
    return found == names.end() ? std::wstring() : found->second;
}
