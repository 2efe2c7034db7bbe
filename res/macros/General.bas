Option Explicit

Dim qvApp As Object


Sub main()

Set qvApp = Application.Qorvapp

End Sub

