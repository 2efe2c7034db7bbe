' Documents -------------------------------------------------------------------------------------------------

' Gives Nothing when the file cannot be opened. For an imported file, kind receives the document's type.
Private Function OpenDocument(ByVal path As String, ByVal ignoreHidden As Boolean, ByRef kind As Long, _
                              ByRef errors As Long) As Object
    Dim model As Object
    Dim request As Object

    If kind = qvDocNone Then
        Set model = qvApp.LoadFile4(path, "", Nothing, errors)
        If Not model Is Nothing Then kind = model.GetType
    Else
        Set request = qvApp.GetOpenDocSpec(path)
        request.DocumentType = kind
        request.ReadOnly = True
        request.Silent = True
        request.ConfigurationName = ""
        request.DisplayState = ""
        If ignoreHidden Then request.IgnoreHiddenComponents = True
        Set model = qvApp.OpenDoc7(request)
        errors = request.Error
    End If
    Set OpenDocument = model
End Function

' qvDocNone for a file that must be imported.
Private Function DocumentTypeOf(ByVal path As String) As Long
    Select Case LCase$(ExtensionOf(path))
        Case "qvnprt", "prt": DocumentTypeOf = qvDocPart
        Case "qvnasm", "asm": DocumentTypeOf = qvDocAssembly
        Case "qvndrw", "drw": DocumentTypeOf = qvDocDrawing
        Case Else: DocumentTypeOf = qvDocNone
    End Select
End Function

Private Function bIsSupportedExtension(ByVal text As String) As Boolean
    Select Case LCase$(text)
        Case "prt", "asm", "drw", "dxf", "dwg", "psd", "ai", "lfp", "qvnlfp", "prtdot", "asmdot", "drwdot", _
             "x_t", "x_b", "xmt_txt", "xmt_bin", "igs", "iges", "step", "stp", "sat", "vda", "wrl", "stl", _
             "pgr", "xpr", "xas", "ipt", "iam", "par", "psm", "ckd", "emn", "brd", "bdf", "idb", "3dm"
            bIsSupportedExtension = True
    End Select
End Function

' Logs a file that the application can neither open nor import.
Private Function CanOpen(ByVal path As String) As Boolean
    CanOpen = DocumentTypeOf(path) <> qvDocNone Or bIsSupportedExtension(ExtensionOf(path))
    If Not CanOpen Then LogUnsupportedExtension path
End Function

' Options ---------------------------------------------------------------------------------------------------

' Val reads a decimal point in every locale. A switch arrives as True or False, or as a number.
Private Function NumberOption(ByVal text As String, ByVal whenEmpty As Double) As Double
    Select Case text
        Case "": NumberOption = whenEmpty
        Case "True": NumberOption = 1
        Case Else: NumberOption = Val(text)
    End Select
End Function

Private Function SwitchOption(ByVal text As String, ByVal whenEmpty As Boolean) As Boolean
    SwitchOption = NumberOption(text, whenEmpty) <> 0
End Function

Private Function TextOption(ByVal text As String, ByVal whenEmpty As String) As String
    TextOption = IIf(text = "", whenEmpty, text)
End Function

' Paths -----------------------------------------------------------------------------------------------------

Private Function ExtensionOf(ByVal path As String) As String
    ExtensionOf = Mid$(path, InStrRev(path, ".") + 1)
End Function

Private Function PathAppend(ByVal path As String, ByVal more As String) As String
    If Right$(path, 1) <> "\" Then path = path & "\"
    If Left$(more, 1) = "\" Then more = Mid$(more, 2)
    PathAppend = path & more
End Function

Private Sub CreatePath(ByVal folder As String)
    SHCreateDirectoryExW 0, StrPtr(folder), 0
End Sub

' Values that are harmless one by one may spell a device or end in a dot when joined, so every folder and file
' name of a filled path is made harmless as a value is. The root, "." and ".." stay, and so does each separator,
' "\" or "/". The add-in has the same rule, and the two must agree.
Private Function AsHarmlessPath(ByVal path As String) As String
    AsHarmlessPath = WithNames(path, ".", ".", True)
End Function

' Walks the names of a path, after its root and between its separators, which stay. A name of one or two of the
' dot text is navigation, and becomes as many of the navigation text; every other name is made harmless, or
' stays as it is.
Private Function WithNames(ByVal path As String, ByVal dot As String, ByVal navigation As String, _
                           ByVal harmless As Boolean) As String
    Dim start As Long
    Dim ending As Long
    Dim name As String

    start = RootLength(path) + 1
    WithNames = Left$(path, start - 1)
    Do
        ending = NextSeparator(path, start)
        If ending = 0 Then ending = Len(path) + 1
        name = Mid$(path, start, ending - start)
        If name = dot Or name = dot & dot Then
            name = Replace(name, dot, navigation)
        ElseIf harmless And name <> "" Then
            name = AsHarmlessName(name)
        End If
        WithNames = WithNames & name & Mid$(path, ending, 1)
        start = ending + 1
    Loop While start <= Len(path) + 1
End Function

' Where a path's own names begin: after its drive, or after the server and share of a network path.
Private Function RootLength(ByVal path As String) As Long
    Dim share As Long

    If Mid$(path, 2, 1) = ":" Then
        RootLength = 2
    ElseIf Left$(path, 2) = "\\" Or Left$(path, 2) = "//" Then
        share = NextSeparator(path, 3)
        If share > 0 Then RootLength = NextSeparator(path, share + 1) - 1
        If RootLength <= 0 Then RootLength = Len(path)
    End If
End Function

' The place of the first "\" or "/" from start on; 0 when there is none.
Private Function NextSeparator(ByVal path As String, ByVal start As Long) As Long
    Dim index As Long

    For index = start To Len(path)
        If Mid$(path, index, 1) = "\" Or Mid$(path, index, 1) = "/" Then
            NextSeparator = index
            Exit Function
        End If
    Next index
End Function

Private Function AsHarmlessName(ByVal name As String) As String
    Dim stem As String

    ' Windows drops the dots and blanks at a name's end, so ".." would be the folder above and "a." be "a".
    stem = name
    Do While Right$(stem, 1) = "." Or Right$(stem, 1) = " "
        stem = Left$(stem, Len(stem) - 1)
    Loop
    name = stem & String(Len(name) - Len(stem), "_")

    If IsReservedName(name) Then name = "_" & name
    AsHarmlessName = name
End Function

' A device keeps its name with any extension, and with blanks before it.
Private Function IsReservedName(ByVal name As String) As Boolean
    Dim stem As String

    stem = name
    If InStr(stem, ".") > 0 Then stem = Left$(stem, InStr(stem, ".") - 1)
    stem = UCase$(RTrim$(stem))
    Select Case stem
        Case "CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"
            IsReservedName = True
        Case Else
            ' The superscript digits one, two and three number ports too.
            IsReservedName = Len(stem) = 4 And (Left$(stem, 3) = "COM" Or Left$(stem, 3) = "LPT") And _
                             InStr("0123456789" & ChrW(185) & ChrW(178) & ChrW(179), Right$(stem, 1)) > 0
    End Select
End Function

' Errors ----------------------------------------------------------------------------------------------------

' The add-in looks for this very file: when it exists, the task has failed.
Private Sub Log(ByVal message As String)
    Dim folder As String
    Dim stream As Object

    folder = "[ErrorLogPath]"
    If Left$(folder, 1) = "\" And Left$(folder, 2) <> "\\" Then folder = Mid$(folder, 2)
    If PathIsRelativeW(StrPtr(folder)) = 1 Then folder = PathAppend("<VaultPath>", folder)
    folder = AsHarmlessPath(folder)
    CreatePath folder

    Set stream = FileSystemObj.OpenTextFile(PathAppend(folder, "<TaskInstanceGuid>.log"), ForAppending, True, _
                                            TriStateDefault)
    ' The stream refuses a character that the code page lacks, so that becomes a question mark first.
    stream.WriteLine StrConv(StrConv(message, vbFromUnicode), vbUnicode)
    stream.Close
End Sub

Private Sub LogUnsupportedExtension(ByVal path As String)
    Log "The file extension '" & ExtensionOf(path) & "' is not supported."
End Sub

Private Sub LogFailedCall(ByVal method As String, ByVal subject As String, ByVal errors As Long)
    Log "Method call " & method & " for document " & subject & " failed. Error code " & errors & " returned."
End Sub

' Called after each step that runs under On Error Resume Next.
Private Sub KeepFailure()
    If failureNumber <> 0 Then Exit Sub
    failureNumber = Err.Number
    failureText = Err.Description
End Sub

Private Sub LogFailure(ByVal headline As String)
    If failureNumber = 0 Then Exit Sub
    Log headline & vbCrLf & _
        "An unexpected error occurred while executing the generated script. Script syntax error?" & vbCrLf & _
        "Error number: " & failureNumber & vbCrLf & _
        "Error description: '" & failureText & "'"
End Sub
