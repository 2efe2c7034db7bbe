' The add-in fills in whatever stands in square or curly brackets before the macro runs, so neither kind can
' be used for anything else here, not even in a comment. Keep each placeholder between quotation marks:
' an option that the task does not have then reads as an empty text, and no value can become code.

#If VBA7 Then
    Private Declare PtrSafe Function SHCreateDirectoryExW Lib "shell32" _
        (ByVal owner As LongPtr, ByVal path As LongPtr, ByVal security As LongPtr) As Long
    Private Declare PtrSafe Function PathIsRelativeW Lib "shlwapi" (ByVal path As LongPtr) As Long
#Else
    Private Declare Function SHCreateDirectoryExW Lib "shell32" _
        (ByVal owner As Long, ByVal path As Long, ByVal security As Long) As Long
    Private Declare Function PathIsRelativeW Lib "shlwapi" (ByVal path As Long) As Long
#End If

Private Const ForAppending As Long = 8
Private Const TriStateDefault As Long = -2

Private qvApp As Object
Private FileSystemObj As Object

' The first run-time error, kept while the document is closed and the settings are put back.
Private failureNumber As Long
Private failureText As String
