/*
 * Reads a macro template from the module's own resources and returns it as wide text. Each step
 * that fails shows its message and ends the read with an empty string.
 */
#include "setup/ScriptResource.h"

#include "framework/Module.h"
#include "framework/Window.h"
#include "res/Resource.h"
#include "util/Text.h"

std::wstring goLoadScriptResource(int id)
{
    const auto fail = [](const wchar_t* message) {
        Window(GetActiveWindow()).miMessageBox(message);
        return std::wstring();
    };

    const HINSTANCE module = ghGetModuleInstance();
    const HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(id), L"Script");
    if (!resource)
        return fail(L"Could not find Script resource!");
    const DWORD size = SizeofResource(module, resource);
    if (size == 0)
        return fail(L"Error getting size of Script resource.");
    const HGLOBAL loaded = LoadResource(module, resource);
    if (!loaded)
        return fail(L"Error loading Script resource.");
    // The memory belongs to the loaded module, so there is nothing to free.
    const auto* bytes = static_cast<const char*>(LockResource(loaded));
    if (!bytes)
        return fail(L"Error locking Script resource.");
    // Resource data need not end in a null, so its size goes along. The added line feed also keeps
    // a successful result from being empty.
    return goDecode({bytes, size}, CP_THREAD_ACP) + L'\n';
}

std::wstring goTemplateFor(TaskType type)
{
    // Types other than Convert and Print share the general template.
    return goLoadScriptResource(type == TaskType::Convert ? IDR_CONVERT_MACRO
                                : type == TaskType::Print ? IDR_PRINT_MACRO
                                                          : IDR_GENERAL_MACRO);
}
