// The names of all task variables, and the values that several folders read.
// Stored tasks and administrators' macros rely on every letter.
#pragma once

namespace TaskVariable
{
// The engine
constexpr wchar_t Type[] = L"__type";
constexpr wchar_t Script[] = L"__script";
constexpr wchar_t CadVersion[] = L"__qv_version";
constexpr wchar_t MenuCommandDisplay[] = L"__menucmd_display";
constexpr wchar_t SelectionList[] = L"__selection_list";
constexpr wchar_t OutputList[] = L"__output_list";

// Convert and print tasks
constexpr wchar_t ErrorLogPath[] = L"ErrorLogPath";

// Convert tasks
constexpr wchar_t FileFormat[] = L"FileFormat";
constexpr wchar_t SourceRefs[] = L"SourceRefs";
constexpr wchar_t OutputConfs[] = L"OutputConfs";
constexpr wchar_t NamedConf[] = L"NamedConf";
constexpr wchar_t FileConfs[] = L"FileConfs";
constexpr wchar_t OutputSheets[] = L"OutputSheets";
constexpr wchar_t NamedSheet[] = L"NamedSheet";
constexpr wchar_t FileSheets[] = L"FileSheets";
constexpr wchar_t Asm3DPDFThemePath[] = L"Asm3DPDFThemePath";
constexpr wchar_t AsmThemeAndViewsChecks[] = L"AsmThemeAndViewsChecks";
constexpr wchar_t AsmPrimaryViews[] = L"AsmPrimaryViews";
constexpr wchar_t Part3DPDFThemePath[] = L"Part3DPDFThemePath";
constexpr wchar_t PartThemeAndViewsChecks[] = L"PartThemeAndViewsChecks";
constexpr wchar_t PartPrimaryViews[] = L"PartPrimaryViews";
constexpr wchar_t FileCardData[] = L"FileCardData";
constexpr wchar_t OutputPath[] = L"OutputPath";
constexpr wchar_t OutputPath2[] = L"OutputPath2";
constexpr wchar_t PromptOutput[] = L"PromptOutput";
constexpr wchar_t RefToSource[] = L"RefToSource";
constexpr wchar_t ReplaceOutput[] = L"ReplaceOutput";
constexpr wchar_t UsedVariables[] = L"UsedVariables";

// ACIS
constexpr wchar_t AcisGeometry[] = L"AcisGeometry";
constexpr wchar_t AcisOutputAsUnit[] = L"AcisOutputAsUnit";
constexpr wchar_t AcisVersion[] = L"AcisVersion";

// DWG and DXF
constexpr wchar_t DxfEnableEndpointMerging[] = L"Dxf_Enable_Endpoint_Merging";
constexpr wchar_t DxfEndPointMerging[] = L"Dxf_End_Point_Merging";
constexpr wchar_t DxfFont[] = L"Dxf_Font";
constexpr wchar_t DxfHighQuality[] = L"Dxf_High_Quality";
constexpr wchar_t DxfLineStyle[] = L"Dxf_Line_Style";
constexpr wchar_t DxfSplinesExport[] = L"Dxf_Splines_Export";
constexpr wchar_t DxfVersion[] = L"Dxf_Version";
constexpr wchar_t EnableMapFile[] = L"EnableMapFile";
constexpr wchar_t MapFilePath[] = L"MapFilePath";
constexpr wchar_t SheetMetalBendLines[] = L"SheetMetalBendLines";
constexpr wchar_t SheetMetalBoundingBox[] = L"SheetMetalBoundingBox";
constexpr wchar_t SheetMetalExportAs[] = L"SheetMetalExportAs";
constexpr wchar_t SheetMetalFormingTools[] = L"SheetMetalFormingTools";
constexpr wchar_t SheetMetalGeometry[] = L"SheetMetalGeometry";
constexpr wchar_t SheetMetalHiddenEdges[] = L"SheetMetalHiddenEdges";
constexpr wchar_t SheetMetalLibraryFeatures[] = L"SheetMetalLibraryFeatures";
constexpr wchar_t SheetMetalMergeCoplanar[] = L"SheetMetalMergeCoplanar";
constexpr wchar_t SheetMetalOptions[] = L"SheetMetalOptions";
constexpr wchar_t SheetMetalSketches[] = L"SheetMetalSketches";

// IGES
constexpr wchar_t IgesComponentsIntoOneFile[] = L"IgesComponentsIntoOneFile";
constexpr wchar_t IgesCurveRepresentation[] = L"IgesCurveRepresentation";
constexpr wchar_t IgesExportFreeCurves[] = L"IgesExportFreeCurves";
constexpr wchar_t IgesExportSketchEntities[] = L"IgesExportSketchEntities";
constexpr wchar_t IgesExportSolidSurface[] = L"IgesExportSolidSurface";
constexpr wchar_t IgesExportWireframe[] = L"IgesExportWireframe";
constexpr wchar_t IgesFlattenAssemblyHierarchy[] = L"IgesFlattenAssemblyHierarchy";
constexpr wchar_t IgesHighCurveAccuracy[] = L"IgesHighCurveAccuracy";
constexpr wchar_t IgesRepresentation[] = L"IgesRepresentation";
constexpr wchar_t IgesSystem[] = L"IgesSystem";

// PDF
constexpr wchar_t PdfEmbedFonts[] = L"PdfEmbedFonts";
constexpr wchar_t PdfHighQuality[] = L"PdfHighQuality";
constexpr wchar_t PdfInColor[] = L"PdfInColor";
constexpr wchar_t PdfPrintHeaderFooter[] = L"PdfPrintHeaderFooter";
constexpr wchar_t PdfUsePrinterLineWeights[] = L"PdfUsePrinterLineWeights";

// Parasolid
constexpr wchar_t ParasolidFlattenHierarchy[] = L"ParasolidFlattenHierarchy";
constexpr wchar_t ParasolidVersion[] = L"ParasolidVersion";

// STEP
constexpr wchar_t StepGeometry[] = L"StepGeometry";
constexpr wchar_t StepVersion[] = L"StepVersion";

// STL
constexpr wchar_t StlCheckForInterferences[] = L"StlCheckForInterferences";
constexpr wchar_t StlComponentsIntoOneFile[] = L"StlComponentsIntoOneFile";
constexpr wchar_t StlCustomAngle[] = L"StlCustomAngle";
constexpr wchar_t StlCustomDeviation[] = L"StlCustomDeviation";
constexpr wchar_t StlDontTranslatePositive[] = L"StlDontTranslatePositive";
constexpr wchar_t StlOutputAs[] = L"StlOutputAs";
constexpr wchar_t StlOutputAsUnit[] = L"StlOutputAsUnit";
constexpr wchar_t StlQuality[] = L"StlQuality";

// TIF and Photoshop
constexpr wchar_t TifCompressionScheme[] = L"TifCompressionScheme";
constexpr wchar_t TifImageType[] = L"TifImageType";

// VRML
constexpr wchar_t VrmlOutputAsUnit[] = L"VrmlOutputAsUnit";
constexpr wchar_t VrmlSaveAssemblyAsOneFile[] = L"VrmlSaveAssemblyAsOneFile";

// Vistrel
constexpr wchar_t VdrwAllowExportOfSTL[] = L"VdrwAllowExportOfSTL";
constexpr wchar_t VdrwOkayToMeasure[] = L"VdrwOkayToMeasure";
constexpr wchar_t VdrwRecalcMotionStudies[] = L"VdrwRecalcMotionStudies";
constexpr wchar_t VdrwSaveBOM[] = L"VdrwSaveBOM";
constexpr wchar_t VdrwSaveMotionStudies[] = L"VdrwSaveMotionStudies";
constexpr wchar_t VdrwSaveMotionStudiesToAllConfs[] = L"VdrwSaveMotionStudiesToAllConfs";
constexpr wchar_t VdrwSaveShadedData[] = L"VdrwSaveShadedData";

// Printers
constexpr wchar_t PrinterSelection[] = L"__printer_prseltype";
constexpr wchar_t PrinterName[] = L"__printer_prname";
constexpr wchar_t PrinterNameList[] = L"__printer_prnamelist";
constexpr wchar_t PrinterForDefault[] = L"__printer_papsize_DEF";
constexpr wchar_t PrinterForA[] = L"__printer_papsize_A";
constexpr wchar_t PrinterForB[] = L"__printer_papsize_B";
constexpr wchar_t PrinterForC[] = L"__printer_papsize_C";
constexpr wchar_t PrinterForD[] = L"__printer_papsize_D";
constexpr wchar_t PrinterForE[] = L"__printer_papsize_E";
constexpr wchar_t PrinterForA0[] = L"__printer_papsize_A0";
constexpr wchar_t PrinterForA1[] = L"__printer_papsize_A1";
constexpr wchar_t PrinterForA2[] = L"__printer_papsize_A2";
constexpr wchar_t PrinterForA3[] = L"__printer_papsize_A3";
constexpr wchar_t PrinterForA4[] = L"__printer_papsize_A4";

// Paper size, orientation and scale
constexpr wchar_t UseDrawingSettings[] = L"__printer_usedrwnfo";
constexpr wchar_t PaperSize[] = L"__printer_defpapsize";
constexpr wchar_t Orientation[] = L"__printer_deforientation";
constexpr wchar_t ScaleToFit[] = L"__printer_scalefit";
constexpr wchar_t Scale[] = L"__printer_scalevalue";
constexpr wchar_t MayChangePaperSize[] = L"__printer_usersizechange";
constexpr wchar_t MayChangeOrientation[] = L"__printer_userorientchange";
constexpr wchar_t MayChangeScale[] = L"__printer_userscalechange";

// Margins, header and footer
constexpr wchar_t MarginType[] = L"__printer_margintype";
constexpr wchar_t MarginTop[] = L"__printer_margintop";
constexpr wchar_t MarginBottom[] = L"__printer_marginbottom";
constexpr wchar_t MarginLeft[] = L"__printer_marginleft";
constexpr wchar_t MarginRight[] = L"__printer_marginright";
constexpr wchar_t HeaderType[] = L"__printer_headertype";
constexpr wchar_t HeaderLeft[] = L"__printer_headerleft";
constexpr wchar_t HeaderCenter[] = L"__printer_headercenter";
constexpr wchar_t HeaderRight[] = L"__printer_headerright";
constexpr wchar_t FooterType[] = L"__printer_footertype";
constexpr wchar_t FooterLeft[] = L"__printer_footerleft";
constexpr wchar_t FooterCenter[] = L"__printer_footercenter";
constexpr wchar_t FooterRight[] = L"__printer_footerright";

// The files to print
constexpr wchar_t ShowPrintDialog[] = L"__printer_showprintdlg";
constexpr wchar_t AutoSelectReferences[] = L"__printer_autoselectrefstype";
constexpr wchar_t ReferenceVersions[] = L"__printer_refversiontype";
constexpr wchar_t CopyCount[] = L"__printer_copycount";
} // namespace TaskVariable

// The bits of SourceRefs.
namespace SourceRefs
{
constexpr int AsBuilt = 1;
constexpr int Latest = 2;
constexpr int MayChange = 4;
} // namespace SourceRefs

// The bits of OutputConfs and OutputSheets: which configurations or sheets are converted.
namespace WhichItems
{
constexpr int MayChange = 1;
constexpr int All = 2;
constexpr int LastActive = 4;
constexpr int Named = 8;
} // namespace WhichItems

// The bits of FileConfs and FileSheets: how they are spread over files.
namespace ItemFiles
{
constexpr int MayChange = 1;
constexpr int AllInOne = 2;
constexpr int OneEach = 4;
constexpr int PaperSpace = 8;
} // namespace ItemFiles

// The values of __printer_refversiontype.
namespace ReferenceVersions
{
constexpr int AsBuilt = 0;
constexpr int Latest = 1;
constexpr int Ask = 2;
} // namespace ReferenceVersions
