' Converts one file of a convert task
' -----------------------------------------------------------------------------------------------------------
Option Explicit

@SHARED_DECLARATIONS@
Private Const qverr_InvalidFileExtension As Long = 256
Private Const qverr_SaveAsNotSupported As Long = 4096
Private Const qvwarn_MissingOLEObjects As Long = 512

' The bits of the options that say which sheets or configurations are converted, and into how many files.
Private Const AllItems As Long = 2
Private Const ActiveItem As Long = 4
Private Const NamedItems As Long = 8
Private Const OneFileForAll As Long = 2
Private Const OneFileEach As Long = 4
Private Const InPaperSpace As Long = 8

' What no name may hold, besides the control characters.
Private Const NotInNames As String = "\/:<>*?|"""

' The document being saved. An assembly has been saved by the time its virtual components take its place.
Private document As Object
Private documentPath As String
Private documentType As Long
Private outputExtension As String
Private outputPatterns As Variant
Private Is3dPDF As Boolean

' The DXF/DWG preferences as they were, by preference.
Private bNeedRestore As Boolean
Private savedPreferences As Object

Sub main()
    On Error Resume Next
    ConvertSourceFile
    KeepFailure
    On Error GoTo 0
    LogFailure "Error while converting file '<Filepath>': "
End Sub

Private Sub ConvertSourceFile()
    Set FileSystemObj = CreateObject("Scripting.FileSystemObject")
    Set savedPreferences = CreateObject("Scripting.Dictionary")
    Set qvApp = Application.Qorvapp
    qvApp.Visible = True
    Convert "<Filepath>"
End Sub

Private Sub Convert(ByVal path As String)
    Dim model As Object
    Dim kind As Long
    Dim errors As Long

    If Not CanOpen(path) Then Exit Sub
    kind = DocumentTypeOf(path)
    Set model = OpenDocument(path, True, kind, errors)

    ' From here on, every step is taken whatever became of the one before.
    On Error Resume Next
    If errors = qvFutureVersion Then
        Log "Document '" & path & "' is future version."
    ElseIf model Is Nothing Then
        LogFailedCall "ModelDoc2::OpenDoc7", "'" & path & "'", errors
    Else
        SaveDocument model, path, kind
        KeepFailure
        RestoreConversionOptions outputExtension
        KeepFailure
        If kind = qvDocAssembly And failureNumber = 0 Then ConvertVirtualComponents model
    End If
    KeepFailure
    If Not model Is Nothing Then qvApp.QuitDoc model.GetTitle
    KeepFailure
End Sub

Private Sub ConvertVirtualComponents(ByVal assembly As Object)
    Dim components As Variant
    Dim component As Variant

    components = assembly.GetComponents(True)
    If Not IsArray(components) Then Exit Sub
    For Each component In components
        If component.IsVirtual And failureNumber = 0 Then Convert component.GetPathName
    Next component
End Sub

Private Sub SaveDocument(ByVal model As Object, ByVal path As String, ByVal kind As Long)
    Dim modelPath As String
    Dim errors As Long

    Set document = model
    documentPath = path
    documentType = kind
    If Val(Left$(qvApp.RevisionNumber, 2)) >= 18 Then qvApp.Frame.KeepInVisible = True
    qvApp.ActivateDoc2 document.GetTitle, True, errors

    modelPath = TextOption(document.GetPathName, path)
    outputExtension = GetExtension(kind, "[FileFormat]")
    If Is3dPDF And kind = qvDocDrawing Then
        LogUnsupportedExtension modelPath
        Exit Sub
    End If

    ChooseOutputPatterns modelPath
    SetConversionOptions outputExtension
    If kind = qvDocDrawing Then
        SaveSheets
    ElseIf Is3dPDF Then
        Publish3dPdf
    Else
        SaveConfigurations
    End If
End Sub

' A format's name ends in its file types: one for all, or one each for part, assembly and drawing.
Private Function GetExtension(ByVal kind As Long, ByVal formatName As String) As String
    Dim opening As Long
    Dim closing As Long
    Dim fileTypes As Variant
    Dim index As Long

    opening = InStr(formatName, "(")
    closing = InStr(opening + 1, formatName, ")")
    Is3dPDF = (Left$(formatName, opening) = "3D PDF - MBD (")

    GetExtension = "."
    If opening = 0 Or closing = 0 Then Exit Function
    fileTypes = Split(Mid$(formatName, opening + 1, closing - opening - 1), ";")
    If UBound(fileTypes) > 0 Then index = kind - 1
    If index >= 0 And index <= UBound(fileTypes) Then GetExtension = Mid$(Trim$(fileTypes(index)), 2)
End Function

' Drawings --------------------------------------------------------------------------------------------------

Private Sub SaveSheets()
    Dim which As Long
    Dim files As Long
    Dim namePattern As String
    Dim sheets As Variant
    Dim pattern As Variant
    Dim index As Long

    which = NumberOption("[OutputSheets]", AllItems)
    files = NumberOption("[FileSheets]", OneFileEach)
    namePattern = TextOption("[NamedSheet]", "Default")
    sheets = ChooseItems(which, document.GetSheetNames, document.GetCurrentSheet.Name, namePattern, False)

    If UBound(sheets) < 0 Then
        Log "Document '" & documentPath & "' didn't contain any sheets named '" & namePattern & "'."
    ElseIf HasBit(files, OneFileEach) Then
        SetSheetOptions ActiveItem, files, sheets
        For index = 0 To UBound(sheets)
            document.ActivateSheet sheets(index)
            For Each pattern In outputPatterns
                SaveOneSheet GetFullFileName(pattern, sheets(index), index, UBound(sheets)), sheets(index)
            Next pattern
        Next index
    ElseIf HasBit(files, OneFileForAll) Then
        SetSheetOptions which, files, sheets
        For Each pattern In outputPatterns
            SaveAllSheets GetFullFileName(pattern, "All", 0, 0), sheets
        Next pattern
    End If
End Sub

Private Sub SetSheetOptions(ByVal which As Long, ByVal files As Long, ByVal sheets As Variant)
    SetVistrelSelection which, sheets
    ' Put back after the conversion, as the other DXF/DWG settings are.
    If IsDxfOrDwg(outputExtension) Then
        ChangePreference qvDxfMultiSheetOption, _
                         CLng(IIf(HasBit(files, OneFileEach), qvDxfActiveSheetOnly, qvDxfMultiSheet))
        ChangePreference qvDxfExportAllSheetsToPaperSpace, HasBit(files, InPaperSpace)
    End If
End Sub

Private Sub SaveOneSheet(ByVal path As String, ByVal sheet As String)
    Dim errors As Long
    Dim warnings As Long

    If path = "" Then Exit Sub
    If Not SaveDrawing(path, Array(sheet), errors, warnings) Then
        LogFailedSave path, " and sheet '" & sheet & "'", errors, warnings
    End If
End Sub

Private Sub SaveAllSheets(ByVal path As String, ByVal sheets As Variant)
    Dim errors As Long
    Dim warnings As Long

    If path = "" Then Exit Sub
    If Not SaveDrawing(path, sheets, errors, warnings) Then
        LogFailedCall "ModelDocExtension::SaveAs", "'" & path & "'", errors
    End If
End Sub

Private Function SaveDrawing(ByVal path As String, ByVal sheets As Variant, ByRef errors As Long, _
                             ByRef warnings As Long) As Boolean
    Dim exportData As Object

    If LCase$(outputExtension) = ".pdf" Then
        Set exportData = qvApp.GetExportFileData(qvExportPdfData)
        exportData.SetSheets qvExportData_ExportSpecifiedSheets, sheets
    End If
    SaveDrawing = document.Extension.SaveAs(path, qvSaveAsCurrentVersion, _
        qvSaveAsOptions_Silent + qvSaveAsOptions_UpdateInactiveViews, exportData, errors, warnings)
End Function

' Parts and assemblies --------------------------------------------------------------------------------------

Private Sub SaveConfigurations()
    Dim which As Long
    Dim files As Long
    Dim namePattern As String
    Dim names As Variant
    Dim pattern As Variant
    Dim index As Long

    which = NumberOption("[OutputConfs]", AllItems)
    files = NumberOption("[FileConfs]", OneFileEach)
    namePattern = TextOption("[NamedConf]", "Default")
    names = ChooseItems(which, document.GetConfigurationNames, ActiveConfiguration(), namePattern, True)

    If UBound(names) < 0 Then
        Log "Document '" & documentPath & "' didn't contain any configurations named '" & namePattern & "'."
    ElseIf HasBit(files, OneFileEach) Then
        ' The application keeps the choice of an earlier file, which may have saved all or some of its own.
        SetVistrelSelection ActiveItem, names
        For index = 0 To UBound(names)
            document.ShowConfiguration names(index)
            For Each pattern In outputPatterns
                DoSave GetFullFileName(pattern, names(index), index, UBound(names)), names(index)
            Next pattern
        Next index
    ElseIf HasBit(files, OneFileForAll) Then
        SetVistrelSelection which, names
        For Each pattern In outputPatterns
            DoSave GetFullFileName(pattern, "All", 0, 0), "All"
        Next pattern
    End If
End Sub

Private Function ActiveConfiguration() As String
    ActiveConfiguration = document.ConfigurationManager.ActiveConfiguration.Name
End Function

' Saves the active configuration.
Private Sub DoSave(ByVal path As String, ByVal configuration As String)
    Dim errors As Long
    Dim warnings As Long
    Dim detail As String

    If path = "" Then Exit Sub
    If configuration = "All" Then detail = " and configuration '" & configuration & "'"

    If IsDxfOrDwg(outputExtension) Then
        ExportFlatPatterns path, detail
    ElseIf LCase$(outputExtension) = ".step" And NumberOption("[StepVersion]", 203) = 242 Then
        path = Left$(path, InStrRev(path, ".") - 1) & ".stp"
        If document.Extension.PublishSTEP242File(path) <> qvPublishStep242_Success Then LogCannotConvert ""
    ElseIf Not document.Extension.SaveAs(path, qvSaveAsCurrentVersion, qvSaveAsOptions_Silent, Nothing, _
                                         errors, warnings) Then
        If detail = "" Then
            LogFailedCall "ModelDocExtension::SaveAs", "'" & documentPath & "'", errors
        Else
            LogFailedSave documentPath, detail, errors, warnings
        End If
    End If
End Sub

Private Sub ExportFlatPatterns(ByVal path As String, ByVal detail As String)
    If documentType <> qvDocPart Then
        Log "Unsupported Qorvane file extension "
        Exit Sub
    End If

#If <Supported_2018QV> Then
    Dim alignment(0 To 11) As Double ' the origin, then the directions of x, y and z
    Dim folder As Object
    Dim flatPattern As Variant
    Dim oneFile As Boolean
    Dim claimed As Object

    alignment(3) = 1
    alignment(7) = 1
    alignment(11) = 1
    oneFile = NumberOption("[SheetMetalExportAs]", 0) = 0

    Set folder = document.FeatureManager.GetFlatPatternFolder
    If Not folder Is Nothing Then
        If Not oneFile Then
            For Each flatPattern In folder.GetFlatPatterns
                If Not CanNameFile(flatPattern.Name, path) Then Exit Sub
            Next flatPattern
        End If
        Set claimed = CreateObject("Scripting.Dictionary")
        For Each flatPattern In folder.GetFlatPatterns
            If oneFile Or ClaimsFile(flatPattern.Name, path, claimed) Then
                document.Extension.SelectByName flatPattern.Name, "BODYFEATURE", True
            End If
        Next flatPattern
    End If

    If Not document.ExportToDWG2(path, documentPath, qvExportToDWG_ExportSheetMetal, oneFile, alignment, _
                                 False, False, CLng(NumberOption("[SheetMetalOptions]", &H87F)), Null) Then
        LogCannotConvert detail
    End If
#Else
    Log "Unsupported version ( Qorvane 2017 or earlier) is found on the task host"
#End If
End Sub

' The application names the file of each flat pattern after it, beside the output, and would write where
' the name leads. Logs a name that would lead anywhere else, or to a device.
Private Function CanNameFile(ByVal flatPattern As String, ByVal path As String) As Boolean
    Dim fault As String
    Dim index As Long

    If InStr(flatPattern, "..") > 0 Then
        fault = "it holds '..'"
    ElseIf IsReservedName(flatPattern & " - " & Mid$(path, InStrRev(path, "\") + 1)) Then
        fault = "Windows keeps the name of its file for a device"
    End If
    For index = 1 To Len(NotInNames)
        If InStr(flatPattern, Mid$(NotInNames, index, 1)) > 0 Then
            fault = "it holds the character '" & Mid$(NotInNames, index, 1) & "'"
        End If
    Next index
    If WithoutControlCharacters(flatPattern) <> flatPattern Then fault = "it holds a control character"

    If fault <> "" Then
        Log "The flat pattern '" & flatPattern & "' of '" & documentPath & "' cannot name a file: " & fault & "."
    End If
    CanNameFile = (fault = "")
End Function

' Windows takes the names of two files that differ only in case for one, so the flat pattern that names a file
' first keeps it, and a later one is not exported. claimed holds the files named so far, by their lower case.
Private Function ClaimsFile(ByVal flatPattern As String, ByVal path As String, ByVal claimed As Object) As Boolean
    Dim file As String

    file = Left$(path, InStrRev(path, "\")) & flatPattern & " - " & Mid$(path, InStrRev(path, "\") + 1)
    ClaimsFile = Not claimed.Exists(LCase$(file))
    If ClaimsFile Then
        claimed.Add LCase$(file), flatPattern
    Else
        Log "The flat pattern '" & flatPattern & "' of '" & documentPath & "' is not exported: its file '" & _
            file & "' is the file of the flat pattern '" & claimed(LCase$(file)) & "'."
    End If
End Function

' 3D PDF ----------------------------------------------------------------------------------------------------

Private Sub Publish3dPdf()
#If <Supported_2017QV> Then
    Const PrimaryViews As Long = 2
    Const Views3D As Long = 4
    Dim isPart As Boolean
    Dim checks As Long
    Dim data As Object
    Dim pattern As Variant
    Dim path As String
    Dim status As Long

    isPart = (documentType = qvDocPart)
    checks = NumberOption(IIf(isPart, "[PartThemeAndViewsChecks]", "[AsmThemeAndViewsChecks]"), Views3D)

    Set data = document.Extension.GetMBD3DPdfData
    data.ViewPdfAfterSaving = False
    data.ThemeName = IIf(isPart, "[Part3DPDFThemePath]", "[Asm3DPDFThemePath]")
    If HasBit(checks, PrimaryViews) Then
        SetPrimaryViews data, NumberOption(IIf(isPart, "[PartPrimaryViews]", "[AsmPrimaryViews]"), 0)
    End If
    If HasBit(checks, Views3D) Then data.SetMoreViews document.Extension.Get3DViewNames
    data.GetTextAndCustomProperties

    For Each pattern In outputPatterns
        path = GetFullFileName(pattern, ActiveConfiguration(), 0, 0)
        If path = "" Then Exit Sub
        data.FilePath = path
        status = document.Extension.PublishTo3DPDF(data)
        If status <> qvPublishTo3DPDF_Success Then Exit For
    Next pattern

    Select Case status
        Case qvPublishTo3DPDF_Success
        Case qvPublishTo3DPDF_InvalidPath
            Log "3D PDF - Invalid path."
        Case qvPublishTo3DPDF_InvalidTheme
            Log "Couldn" & ChrW(8217) & "t access Theme file"
        Case qvPublishTo3DPDF_NothingToPublish
            Log "The source file '" & documentPath & "' does not contain any view(s) to publish."
        Case Else
            Log "3D PDF - Unknown error."
    End Select
#Else
    Log "Unsupported Qorvane version found on the task host "
#End If
End Sub

' The mask has one bit for each standard view, from the value 4 upwards.
Private Sub SetPrimaryViews(ByVal data As Object, ByVal mask As Long)
    Dim chosen(0 To 9) As Long
    Dim count As Long
    Dim view As Variant
    Dim bit As Long

    bit = 4
    For Each view In Array(qvFrontView, qvBackView, qvTopView, qvBottomView, qvLeftView, qvRightView, _
                           qvIsometricView, qvDimetricView, qvTrimetricView)
        If HasBit(mask, bit) Then
            chosen(count) = view
            count = count + 1
        End If
        bit = bit * 2
    Next view
    data.SetStandardViews chosen
End Sub

' Sheets and configurations alike ---------------------------------------------------------------------------

Private Function HasBit(ByVal bits As Long, ByVal bit As Long) As Boolean
    HasBit = (bits And bit) <> 0
End Function

' An array from 0, which may be empty.
Private Function ChooseItems(ByVal which As Long, ByVal names As Variant, ByVal active As String, _
                             ByVal namePattern As String, ByVal ignoreCase As Boolean) As Variant
    Dim chosen As Object
    Dim item As Variant
    Dim wanted As Boolean

    Set chosen = CreateObject("Scripting.Dictionary")
    For Each item In names
        If HasBit(which, AllItems) Then
            wanted = True
        ElseIf HasBit(which, ActiveItem) Then
            wanted = (item = active)
        ElseIf ignoreCase Then
            wanted = HasBit(which, NamedItems) And LCase$(item) Like LCase$(namePattern)
        Else
            wanted = HasBit(which, NamedItems) And item Like namePattern
        End If
        If wanted Then chosen.Add chosen.Count, item
    Next item
    ChooseItems = chosen.Items
End Function

Private Sub SetVistrelSelection(ByVal which As Long, ByVal names As Variant)
    If Not IsVistrel(outputExtension) Then Exit Sub

    If HasBit(which, AllItems) Then
        qvApp.SetUserPreferenceIntegerValue qvVistrelSaveAsSelectionOption, qvVistrelSaveAll
    ElseIf HasBit(which, ActiveItem) Then
        qvApp.SetUserPreferenceIntegerValue qvVistrelSaveAsSelectionOption, qvVistrelSaveActive
    Else
        qvApp.SetUserPreferenceIntegerValue qvVistrelSaveAsSelectionOption, qvVistrelSaveSelected
        qvApp.SetUserPreferenceStringListValue qvVistrelSelectionList, Trim$(Join(names, vbLf))
    End If
End Sub

Private Sub LogCannotConvert(ByVal detail As String)
    Log "The file '" & documentPath & "'" & detail & " can't be converted to the file extension '" & _
        outputExtension & "'."
End Sub

Private Sub LogFailedSave(ByVal path As String, ByVal detail As String, ByVal errors As Long, _
                          ByVal warnings As Long)
    If errors = qverr_InvalidFileExtension Then
        LogCannotConvert detail
        Exit Sub
    End If

    LogFailedCall "ModelDocExtension::SaveAs", "'" & path & "'" & detail, errors
    If HasBit(errors, qverr_SaveAsNotSupported) And HasBit(warnings, qvwarn_MissingOLEObjects) Then
        Log "This document contains OLE objects. Such objects can't be converted outside of Qorvane. " & _
            "Please open the document and perform the conversion from Qorvane."
    End If
End Sub

' Output paths ----------------------------------------------------------------------------------------------

Private Sub ChooseOutputPatterns(ByVal modelPath As String)
    Dim fileName As String
    Dim index As Long

    fileName = Mid$(modelPath, InStrRev(modelPath, "\") + 1)
    fileName = Left$(fileName, InStrRev(fileName, ".") - 1)

    ' Each pattern has a statement of its own, so that each may be as long as a statement allows.
    outputPatterns = Array("", "")
    outputPatterns(0) = "[OutputPath]"
    outputPatterns(1) = "[OutputPath2]"
    If outputPatterns(0) = "" Then outputPatterns(0) = "<Path>\<Filename>_<Extension>_<Configuration>"
    If outputPatterns(1) = "" Then ReDim Preserve outputPatterns(0 To 0)

    For index = 0 To UBound(outputPatterns)
        outputPatterns(index) = WithNames(outputPatterns(index), ".", NavigationMark(), False)
        outputPatterns(index) = Replace(outputPatterns(index), "<Filename>", AsPathName(fileName))
        outputPatterns(index) = Replace(outputPatterns(index), "<Extension>", AsPathName(ExtensionOf(modelPath)))
        outputPatterns(index) = outputPatterns(index) & outputExtension
    Next index
End Sub

' Also creates the file's folder. item is a configuration or sheet, the index-th of those up to lastIndex.
' Empty, with a line in the log, when the path would leave the file without a name.
Private Function GetFullFileName(ByVal path As String, ByVal item As String, ByVal index As Long, _
                                 ByVal lastIndex As Long) As String
    Dim pattern As String
    Dim dot As Long

    pattern = Replace(Left$(path, Len(path) - Len(outputExtension)), NavigationMark(), ".")
    If InStr(path, "<Configuration>") > 0 Then
        path = Replace(path, "<Configuration>", AsPathName(item))
    ElseIf lastIndex > 0 Then
        dot = InStrRev(path, ".")
        path = Left$(path, dot - 1) & "_" & index & Mid$(path, dot)
    End If

    path = WithoutCharacters(ReplaceVarTags(path, item), "<>*?|""")
    path = WithNames(Left$(path, 2) & WithoutCharacters(Mid$(path, 3), ":"), NavigationMark(), ".", True)
    If IsNameless(Mid$(path, InStrRev(path, "\") + 1)) Then
        Log "The output path pattern '" & pattern & "' gives no file name for '" & documentPath & "'."
        Exit Function
    End If

    CreatePath FileSystemObj.GetParentFolderName(path)
    GetFullFileName = path
End Function

' The pattern's own "." and ".." navigate, and nothing that filling makes of dots: an empty value between two
' would climb. So the pattern's own carry this mark while it is filled, and only they become dots again, as the
' add-in keeps its own values from making them. No value holds a control character.
Private Function NavigationMark() As String
    NavigationMark = ChrW(1)
End Function

' Only the output's extension, or nothing but dots and blanks before it: Windows would name no file, or another.
Private Function IsNameless(ByVal fileName As String) As Boolean
    If LCase$(Right$(fileName, Len(outputExtension))) = LCase$(outputExtension) Then
        fileName = Left$(fileName, Len(fileName) - Len(outputExtension))
    End If
    IsNameless = Replace(Replace(fileName, ".", ""), " ", "") = ""
End Function

' Replaces each card variable between percent signs by its value.
Private Function ReplaceVarTags(ByVal path As String, ByVal configuration As String) As String
    Dim varDictionary As Object
    Dim variable As Variant

    ' Configurations whose names differ only in case have values of their own.
    Set varDictionary = CreateObject("Scripting.Dictionary")
    varDictionary.CompareMode = vbBinaryCompare
    <VarReplacerScript>

    If configuration = "" Or configuration = "All sheets" Or configuration = "All" Then configuration = "@"
    If varDictionary.Exists(configuration) Then
        For Each variable In varDictionary(configuration).Keys
            path = Replace(path, "%" & variable & "%", AsPathFolders(varDictionary(configuration).Item(variable)))
        Next variable
    End If

    ' An empty value leaves two separators in a row. Only a network path keeps its first two.
    path = Replace(path, "/", "\")
    Do While InStr(path, "\\") > 0
        path = Replace(path, "\\", "\")
    Loop
    ReplaceVarTags = IIf(Left$(path, 1) = "\", "\", "") & path
End Function

' A value as it may stand in a path: a name or part of one, never a folder, drive or device of its own. The
' add-in applies the same rule to the tags that it fills into a path pattern, and the two must agree.
Private Function AsPathName(ByVal text As String) As String
    AsPathName = AsHarmlessName(WithoutCharacters(WithoutControlCharacters(text), NotInNames))
End Function

' A card value may name folders below the pattern's, but it cannot begin at a root or lead out of them.
Private Function AsPathFolders(ByVal text As String) As String
    Dim name As Variant

    For Each name In Split(Replace(text, "/", "\"), "\")
        name = AsPathName(name)
        If name <> "" Then AsPathFolders = AsPathFolders & IIf(AsPathFolders = "", "", "\") & name
    Next name
End Function

Private Function WithoutControlCharacters(ByVal text As String) As String
    Dim code As Long

    For code = 0 To 31
        text = Replace(text, ChrW(code), "")
    Next code
    WithoutControlCharacters = text
End Function

Private Function WithoutCharacters(ByVal text As String, ByVal unwanted As String) As String
    Dim index As Long

    For index = 1 To Len(unwanted)
        text = Replace(text, Mid$(unwanted, index, 1), "")
    Next index
    WithoutCharacters = text
End Function

' Export options --------------------------------------------------------------------------------------------

Private Function IsDxfOrDwg(ByVal extension As String) As Boolean
    IsDxfOrDwg = LCase$(extension) = ".dxf" Or LCase$(extension) = ".dwg"
End Function

Private Function IsVistrel(ByVal extension As String) As Boolean
    IsVistrel = InStr("|.vprt|.vasm|.vdrw|", "|" & LCase$(extension) & "|") > 0
End Function

' Each line: the application's preference, the task's option, and the option's default.
Private Sub SetConversionOptions(ByVal extension As String)
    bNeedRestore = True

    Select Case LCase$(extension)
        Case ".pdf"
            SetToggle qvPDFExportInColor, "[PdfInColor]", True
            SetToggle qvPDFExportEmbedFonts, "[PdfEmbedFonts]", True
            SetToggle qvPDFExportHighQuality, "[PdfHighQuality]", False
            SetToggle qvPDFExportPrintHeaderFooter, "[PdfPrintHeaderFooter]", False
            SetToggle qvPDFExportUseCurrentPrintLineWeights, "[PdfUsePrinterLineWeights]", True
        Case ".igs"
            SetToggle qvIGESExportSolidAndSurface, "[IgesExportSolidSurface]", True
            SetInteger qvIGESRepresentation, "[IgesRepresentation]", 0
            SetToggle qvIGESExportAsWireframe, "[IgesExportWireframe]", False
            SetInteger qvIGESCurveRepresentation, "[IgesCurveRepresentation]", 0
            SetInteger qvIGESSystem, "[IgesSystem]", 0
            SetToggle qvIGESExportFreeCurves, "[IgesExportFreeCurves]", True
            SetToggle qvIGESExportSketchEntities, "[IgesExportSketchEntities]", False
            SetToggle qvIGESHighTrimCurveAccuracy, "[IgesHighCurveAccuracy]", True
            SetToggle qvIGESComponentsIntoOneFile, "[IgesComponentsIntoOneFile]", True
            SetToggle qvIGESFlattenAssemHierarchy, "[IgesFlattenAssemblyHierarchy]", True
        Case ".sat"
            SetInteger qvAcisOutputGeometryPreference, "[AcisGeometry]", 0
            SetInteger qvOutputVersion, "[AcisVersion]", 18
            SetInteger qvAcisOutputUnits, "[AcisOutputAsUnit]", 0
        Case ".step"
            SetInteger qvAcisOutputGeometryPreference, "[StepGeometry]", 0
            SetInteger qvStepAP, "[StepVersion]", 203
        Case ".x_t", ".x_b"
            SetInteger qvParasolidOutputVersion, "[ParasolidVersion]", 17
            SetToggle qvXTAssemSaveFormat, "[ParasolidFlattenHierarchy]", False
        Case ".wrl"
            SetInteger qvExportVrmlUnits, "[VrmlOutputAsUnit]", 0
            SetToggle qvExportVrmlAllComponentsInSingleFile, "[VrmlSaveAssemblyAsOneFile]", False
        Case ".stl"
            SetToggle qvSTLBinaryFormat, "[StlOutputAs]", True
            SetInteger qvExportStlUnits, "[StlOutputAsUnit]", 0
            SetInteger qvSTLQuality, "[StlQuality]", 1
            SetToggle qvSTLDontTranslateToPositive, "[StlDontTranslatePositive]", False
            SetToggle qvSTLComponentsIntoOneFile, "[StlComponentsIntoOneFile]", False
            SetToggle qvSTLCheckForInterference, "[StlCheckForInterferences]", False
        Case ".tif", ".psd"
            SetInteger qvTiffImageType, "[TifImageType]", 1
            SetInteger qvTiffCompressionScheme, "[TifCompressionScheme]", 0
        Case ".vprt", ".vasm", ".vdrw"
            SetToggle qvVistrelOkayToMeasure, "[VdrwOkayToMeasure]", False
            SetToggle qvVistrelExportSTLOkay, "[VdrwAllowExportOfSTL]", False
            SetToggle qvVistrelSaveShadedDataInDrawings, "[VdrwSaveShadedData]", True
            SetToggle qvVistrelSaveBOM, "[VdrwSaveBOM]", True
            SetToggle qvVistrelSaveAnimationOkay, "[VdrwSaveMotionStudies]", True
            SetToggle qvVistrelSaveAnimationToAllConfigs, "[VdrwSaveMotionStudiesToAllConfs]", False
            SetToggle qvVistrelSaveAnimationRecalculate, "[VdrwRecalcMotionStudies]", True
        Case ".dxf", ".dwg"
            SetDxfOptions
    End Select
End Sub

Private Sub SetToggle(ByVal preference As Long, ByVal text As String, ByVal whenEmpty As Boolean)
    qvApp.SetUserPreferenceToggle preference, SwitchOption(text, whenEmpty)
End Sub

Private Sub SetInteger(ByVal preference As Long, ByVal text As String, ByVal whenEmpty As Long)
    qvApp.SetUserPreferenceIntegerValue preference, CLng(NumberOption(text, whenEmpty))
End Sub

' Unlike the others, these are put back after the conversion.
Private Sub SetDxfOptions()
    ChangePreference qvDxfVersion, CLng(NumberOption("[Dxf_Version]", 3))
    ChangePreference qvDxfOutputFonts, CLng(NumberOption("[Dxf_Font]", 0))
    ChangePreference qvDxfOutputLineStyles, CLng(NumberOption("[Dxf_Line_Style]", 0))
    ChangePreference qvDxfEndPointMerge, SwitchOption("[Dxf_Enable_Endpoint_Merging]", False)
    ChangePreference qvDXFHighQualityExport, SwitchOption("[Dxf_High_Quality]", False)
    ChangePreference qvDxfMergingDistance, TypedNumber("[Dxf_End_Point_Merging]")
    ChangePreference qvDxfKeepSplines, NumberOption("[Dxf_Splines_Export]", 0) = 0

    If SwitchOption("[EnableMapFile]", False) Then
        ChangePreference qvDXFDontShowMap, False
        ChangePreference qvDxfMapping, True
        ChangePreference qvDxfMappingFiles, "[MapFilePath]"
        ChangePreference qvDxfMappingFileIndex, CLng(0)
    End If
End Sub

' A number as an administrator typed it, with a decimal point or comma; 0 for any other text.
Private Function TypedNumber(ByVal text As String) As Double
    If IsNumeric(Replace(text, ",", ".")) Or IsNumeric(Replace(text, ".", ",")) Then
        TypedNumber = Val(Replace(text, ",", "."))
    End If
End Function

Private Sub RestoreConversionOptions(ByVal extension As String)
    Dim preference As Variant

    If Not (bNeedRestore And IsDxfOrDwg(extension)) Then Exit Sub
    For Each preference In savedPreferences.Keys
        WritePreference preference, savedPreferences(preference)
    Next preference
    savedPreferences.RemoveAll
    bNeedRestore = False
End Sub

' In these two, the type of the value tells the kind of the preference.
Private Sub ChangePreference(ByVal preference As Long, ByVal value As Variant)
    Select Case VarType(value)
        Case vbBoolean: savedPreferences.Add preference, qvApp.GetUserPreferenceToggle(preference)
        Case vbLong: savedPreferences.Add preference, qvApp.GetUserPreferenceIntegerValue(preference)
        Case vbDouble: savedPreferences.Add preference, qvApp.GetUserPreferenceDoubleValue(preference)
        Case vbString: savedPreferences.Add preference, qvApp.GetUserPreferenceStringListValue(preference)
    End Select
    WritePreference preference, value
End Sub

Private Sub WritePreference(ByVal preference As Long, ByVal value As Variant)
    Select Case VarType(value)
        Case vbBoolean: qvApp.SetUserPreferenceToggle preference, value
        Case vbLong: qvApp.SetUserPreferenceIntegerValue preference, value
        Case vbDouble: qvApp.SetUserPreferenceDoubleValue preference, value
        Case vbString: qvApp.SetUserPreferenceStringListValue preference, value
    End Select
End Sub

@SHARED_PROCEDURES@
