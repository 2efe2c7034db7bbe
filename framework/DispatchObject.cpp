#include "framework/DispatchObject.h"

ComPtr<ITypeLib> goLoadOwnTypeLibrary()
{
    ComPtr<ITypeLib> library;
    glCheck(LoadTypeLibEx(goGetModulePath().c_str(), REGKIND_NONE, library.mpPut()));
    return library;
}
