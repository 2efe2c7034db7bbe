' Prints one file of a print task
' Note your changes to this macro below.
' <None>
' -----------------------------------------------------------------------------------------------------------
Option Explicit

@SHARED_DECLARATIONS@
Private Const PrinterPerPaperSize As Long = 2
Private Const PrinterMargins As Long = 0
Private Const FixedTexts As Long = 2
' An absent type of margins, header or footer is the set-up pages' default: the task's own margins, no texts.
Private Const TypeWhenAbsent As Long = 1
Private Const Portrait As Long = 1
Private Const Landscape As Long = 2

Private document As Object
Private documentPath As String
Private documentType As Long
Private itemName As String ' the configuration or sheet to print; empty for none

Sub main()
    On Error Resume Next
    PrintSourceFile
    KeepFailure
    If Not document Is Nothing Then qvApp.QuitDoc document.GetTitle
    KeepFailure
    On Error GoTo 0
    LogFailure "Error while printing file '" & documentPath & "': "
End Sub

Private Sub PrintSourceFile()
    Dim errors As Long

    documentPath = "<Filepath>"
    itemName = "<SelCfgOrSheet>"
    Set FileSystemObj = CreateObject("Scripting.FileSystemObject")
    Set qvApp = Application.Qorvapp

    If Not CanOpen(documentPath) Then Exit Sub
    documentType = DocumentTypeOf(documentPath)
    Set document = OpenDocument(documentPath, False, documentType, errors)

    If document Is Nothing Then
        LogFailedCall "ModelDoc2::OpenDoc6", "'" & documentPath & "'", errors
    ElseIf documentType = qvDocDrawing Then
        PrintDrawing
    Else
        PrintModel
    End If
End Sub

Private Sub PrintModel()
    If itemName <> "" Then document.ShowConfiguration itemName
    If Not SelectPrinter(TextOption("[__printer_papsize_DEF]", "[__printer_prname]")) Then Exit Sub
    SetTaskPaper
    PrintPages Empty
End Sub

' Without a sheet of the chosen name, all pages are printed, on the paper of the active sheet.
Private Sub PrintDrawing()
    Dim names As Variant
    Dim index As Long
    Dim sheet As Object
    Dim onePage(0 To 0) As Long
    Dim pages As Variant
    Dim printerName As String

    Set sheet = document.GetCurrentSheet
    names = document.GetSheetNames
    For index = LBound(names) To UBound(names)
        If StrComp(names(index), itemName, vbTextCompare) = 0 Then
            Set sheet = document.GetSheet(names(index))
            onePage(0) = index - LBound(names) + 1
            pages = onePage
            Exit For
        End If
    Next index

    If SwitchOption("[__printer_usedrwnfo]", True) Then
        printerName = TextOption(GetPrinter(PaperCodeOf(sheet.GetProperties)), "[__printer_prname]")
        If Not SelectPrinter(printerName) Then Exit Sub
        SetSheetPaper sheet.GetProperties
    Else
        If Not SelectPrinter(GetPrinter(TaskPaperCode())) Then Exit Sub
        SetTaskPaper
    End If
    PrintPages pages
End Sub

Private Sub PrintPages(ByVal pages As Variant)
    Dim messages As Variant

    SetMargins
    SetHeaderAndFooter
    document.Extension.UsePageSetup = qvPageSetupInUse_Document

    qvApp.GetErrorMessages ' drops those of earlier work
    document.Extension.PrintOut2 pages, CLng(NumberOption("[__printer_copycount]", 1)), False, document.Printer, ""
    messages = qvApp.GetErrorMessages
    If Not IsArray(messages) Then Exit Sub
    If UBound(messages) < LBound(messages) Then Exit Sub

    Log "Could not print file '" & documentPath & "'. The following errors occured: " & vbCrLf & _
        Join(messages, vbCrLf) & vbCrLf
End Sub

' Printers --------------------------------------------------------------------------------------------------

Private Function SelectPrinter(ByVal printerName As String) As Boolean
    Dim detail As String

    If printerName = "" Then
        If itemName <> "" Then
            detail = " and " & IIf(documentType = qvDocDrawing, "sheet", "configuration") & " '" & itemName & "'"
        End If
        Log "Could not print document '" & documentPath & "'" & detail & ". No printer was selected."
        Exit Function
    End If

    document.Printer = printerName
    SelectPrinter = (document.Printer = printerName)
    If Not SelectPrinter Then
        Log "The printer '" & printerName & "' for the Document  '" & documentPath & "' is not a valid printer."
    End If
End Function

Private Function GetPrinter(ByVal paperCode As Long) As String
    If NumberOption("[__printer_prseltype]", 0) <> PrinterPerPaperSize Then
        GetPrinter = "[__printer_prname]"
        Exit Function
    End If

    Select Case paperCode
        Case 0, 1: GetPrinter = "[__printer_papsize_A]"
        Case 2: GetPrinter = "[__printer_papsize_B]"
        Case 3: GetPrinter = "[__printer_papsize_C]"
        Case 4: GetPrinter = "[__printer_papsize_D]"
        Case 5: GetPrinter = "[__printer_papsize_E]"
        Case 6: GetPrinter = "[__printer_papsize_A0]"
        Case 7: GetPrinter = "[__printer_papsize_A1]"
        Case 8: GetPrinter = "[__printer_papsize_A2]"
        Case 9: GetPrinter = "[__printer_papsize_A3]"
        Case 10, 11: GetPrinter = "[__printer_papsize_A4]"
        Case 12: GetPrinter = "[__printer_papsize_DEF]"
    End Select
End Function

' Paper -----------------------------------------------------------------------------------------------------

Private Function TaskPaperCode() As Long
    TaskPaperCode = NumberOption("[__printer_defpapsize]", 10)
End Function

' A sheet numbers the ISO sizes from A4 upwards; a task numbers them from A0 downwards.
Private Function PaperCodeOf(ByVal sheetProperties As Variant) As Long
    Select Case sheetProperties(0)
        Case 6, 7: PaperCodeOf = 10
        Case 8: PaperCodeOf = 9
        Case 9: PaperCodeOf = 8
        Case 10: PaperCodeOf = 7
        Case 11: PaperCodeOf = 6
        Case Else: PaperCodeOf = sheetProperties(0)
    End Select
End Function

' The number by which Windows knows the paper.
Private Function GetPaperSize(ByVal paperCode As Long) As Long
    Const DMPAPER_USER As Long = 256

    Select Case paperCode
        Case 0, 1: GetPaperSize = DMPAPER_USER + 6 ' A
        Case 2: GetPaperSize = DMPAPER_USER + 7    ' B
        Case 3: GetPaperSize = 24                  ' C
        Case 4: GetPaperSize = 25                  ' D
        Case 5: GetPaperSize = 26                  ' E
        Case 6: GetPaperSize = DMPAPER_USER + 4    ' A0
        Case 7: GetPaperSize = DMPAPER_USER + 5    ' A1
        Case 8: GetPaperSize = 66                  ' A2
        Case 9: GetPaperSize = 8                   ' A3
        Case 11: GetPaperSize = 77                 ' A4 rotated
        Case Else: GetPaperSize = 9                ' A4
    End Select
End Function

Private Sub SetTaskPaper()
    With document.PageSetup
        .PrinterPaperSize = GetPaperSize(TaskPaperCode())
        .Orientation = Portrait + CLng(NumberOption("[__printer_deforientation]", 1))
        .ScaleToFit = SwitchOption("[__printer_scalefit]", True)
        .Scale2 = NumberOption("[__printer_scalevalue]", 100)
    End With
End Sub

Private Sub SetSheetPaper(ByVal sheetProperties As Variant)
    Const SheetWidth As Long = 5
    Const SheetHeight As Long = 6
    Dim orientation As Long

    orientation = IIf(sheetProperties(SheetHeight) > sheetProperties(SheetWidth), Portrait, Landscape)

    ' Some PDF printers turn the page themselves. For those, switch these lines on:
    'If InStr(document.Printer, "PDF") > 0 Then
    '    If orientation = Portrait Then
    '        orientation = Landscape
    '    Else
    '        orientation = Portrait
    '    End If
    'End If

    document.PageSetup.PrinterPaperSize = GetPaperSize(PaperCodeOf(sheetProperties))
    document.PageSetup.Orientation = orientation
End Sub

Private Sub SetMargins()
    Dim usePrinters As Boolean

    usePrinters = (NumberOption("[__printer_margintype]", TypeWhenAbsent) = PrinterMargins)
    qvApp.SetUserPreferenceToggle qvPageSetupPrinterUsePrinterMargin, usePrinters
    If usePrinters Then Exit Sub

    SetMargin qvPageSetupPrinterTopMargin, "[__printer_margintop]"
    SetMargin qvPageSetupPrinterBottomMargin, "[__printer_marginbottom]"
    SetMargin qvPageSetupPrinterLeftMargin, "[__printer_marginleft]"
    SetMargin qvPageSetupPrinterRightMargin, "[__printer_marginright]"
End Sub

' The application counts in metres.
Private Sub SetMargin(ByVal preference As Long, ByVal millimetres As String)
    qvApp.SetUserPreferenceDoubleValue preference, NumberOption(millimetres, 0) / 1000
End Sub

Private Sub SetHeaderAndFooter()
    If NumberOption("[__printer_headertype]", TypeWhenAbsent) = FixedTexts Then
        document.PageSetup.SetHeader "[__printer_headerleft]", _
                                     "[__printer_headercenter]", _
                                     "[__printer_headerright]"
    End If
    If NumberOption("[__printer_footertype]", TypeWhenAbsent) = FixedTexts Then
        document.PageSetup.SetFooter "[__printer_footerleft]", _
                                     "[__printer_footercenter]", _
                                     "[__printer_footerright]"
    End If
End Sub

@SHARED_PROCEDURES@
