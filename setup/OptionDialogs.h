// The option dialogs that are plain forms of check boxes, radio buttons and lists.
#pragma once

#include "setup/CConvOpDlg.h"

// For the formats that hold either solids, or curves with or without the sketches.
class GeometryOptions : public CConvOpDlg
{
protected:
    using CConvOpDlg::CConvOpDlg;

    // Takes the ids of the two radio buttons only. The sketches check box has the same id,
    // IDC_SKETCH_ENTITIES, in each dialog that calls this, so their templates must contain it.
    void mvBindGeometry(const wchar_t* name, int solidsButton, int curvesButton);
};

// Adds a version list and a unit to the shared geometry choice.
class CConvOpACISDlg final : public GeometryOptions
{
public:
    CConvOpACISDlg(IUnknown* task, Window owner) : GeometryOptions(IDD_ACIS, L"ConvOpACISDlg", task, owner) {}

private:
    void mvBindOptions() override;
};

// Does not use GeometryOptions, as solids and wireframe are separate checks here and can both be
// on.
class CConvOpIGESDlg final : public CConvOpDlg
{
public:
    CConvOpIGESDlg(IUnknown* task, Window owner) : CConvOpDlg(IDD_IGES, L"ConvOpIGESDlg", task, owner) {}

private:
    void mvBindOptions() override;
};

// The stored version is a number counted down along the list, not the version shown.
class CConvOpParasolidDlg final : public CConvOpDlg
{
public:
    CConvOpParasolidDlg(IUnknown* task, Window owner)
        : CConvOpDlg(IDD_PARASOLID, L"ConvOpParasolidDlg", task, owner)
    {
    }

private:
    void mvBindOptions() override;
};

class CConvOpPDFDlg final : public CConvOpDlg
{
public:
    CConvOpPDFDlg(IUnknown* task, Window owner) : CConvOpDlg(IDD_PDF, L"ConvOpPDFDlg", task, owner) {}

private:
    void mvBindOptions() override;
};

// Shares the geometry choice with ACIS but binds no unit.
class CConvOpSTEPDlg final : public GeometryOptions
{
public:
    CConvOpSTEPDlg(IUnknown* task, Window owner) : GeometryOptions(IDD_STEP, L"ConvOpSTEPDlg", task, owner) {}

private:
    void mvBindOptions() override;
};

class CConvOpTifPsdDlg final : public CConvOpDlg
{
public:
    CConvOpTifPsdDlg(IUnknown* task, Window owner) : CConvOpDlg(IDD_TIF, L"ConvOpTifPsdDlg", task, owner) {}

private:
    void mvBindOptions() override;
};

// One check box here depends on two other controls, so this dialog adds a click handler of its
// own.
class CConvOpVistrelDlg final : public CConvOpDlg
{
public:
    CConvOpVistrelDlg(IUnknown* task, Window owner) : CConvOpDlg(IDD_VISTREL, L"ConvOpVistrelDlg", task, owner)
    {
    }

private:
    void mvBindOptions() override;
    void mvUpdateControls() override;
};

// Sets moReset on its bindings, which the other dialogs here do not.
class CConvOpVRMLDlg final : public CConvOpDlg
{
public:
    CConvOpVRMLDlg(IUnknown* task, Window owner) : CConvOpDlg(IDD_VRML, L"ConvOpVRMLDlg", task, owner) {}

private:
    void mvBindOptions() override;
};
