// Keeping interfaces of this process registered with the RPC server for as long as it serves.
//
// When the last stub of an interface in a process goes, Wine's COM unregisters the interface and waits for the
// calls on it to end. When a call on it has only just been answered, that wait can last for ever: the
// apartment's only thread is held, and no call is left for it to wait for (as if its count of those calls still
// held the one answered). A program meets this now and then on a busy machine when another process lets go of
// an object right after a call to it, as every caller of the application does, and as the application does with
// the add-in's sinks. A table-strong stub of each interface for the life of the program keeps the interfaces
// registered, and so the wait never comes; it makes no object reachable, since its marshalled data never leaves
// the program.
#pragma once

#include "framework/ComPtr.h"

#include <span>
#include <vector>

class RegisteredInterfaces
{
public:
    // An interface that cannot be marshalled here is left as it is.
    explicit RegisteredInterfaces(std::span<const IID> interfaces);
    RegisteredInterfaces(const RegisteredInterfaces&) = delete;
    RegisteredInterfaces& operator=(const RegisteredInterfaces&) = delete;
    ~RegisteredInterfaces();

private:
    std::vector<ComPtr<IStream>> moMarshalled;
};
