// The output formats of a convert task and their display names.
#pragma once

#include <map>
#include <string>

// Stored in tasks: the numbers never change.
enum class OutputFormat : int
{
    Prompt = 0,
    Pdf3D = 1,
    Lattice = 2,
    Acis = 3,
    Illustrator = 4,
    Pdf = 5,
    Photoshop = 6,
    Pellion = 7,
    Dxf = 8,
    Dwg = 9,
    Vistrel = 10,
    Rmq = 11,
    Hsf = 12,
    Iges = 13,
    Jpeg = 14,
    Xaml = 15,
    Parasolid = 16,
    ParasolidBinary = 17,
    Step = 18,
    Stl = 19,
    Tif = 20,
    Vdafs = 21,
    Vrml = 22,
};

// Built on first use: the string library must not be loaded under the loader lock.
[[nodiscard]] const std::map<OutputFormat, std::wstring>& goGetFormatNames();

// Empty for a code without a name.
[[nodiscard]] std::wstring goGetFormatName(OutputFormat format);
