// Writing the kinds the component library writes (Internet Shortcuts, RealPlayer metafiles)
// through its own calls, without a window: --convert, the collections and the windows share it.
// A component object serves the thread that made it: each thread holds its own.
#pragma once

#include "LinkFileKinds.h"
#include "TWK_DLL.h"
#include "component/ComRuntime.h"

#include <QString>
#include <array>

namespace component {

// Creates `object` when it holds none yet; S_OK when it holds one afterwards.
HRESULT createOnFirstUse(com::Ptr<_TWK_Class>& object);

// Why a write could not even start: the library that writes link files cannot be created.
QString startFailure(HRESULT hr);

// Writes `path` by the call `call` names: Create_File with the first stream, Create_RAList with
// all six (or the one link, which it writes as Create_File writes a single RealPlayer link).
// The object is created at its first use. Empty when written; else why not, in a sentence.
QString writeWithComponent(com::Ptr<_TWK_Class>& object, const QString& path,
                           linkfilekinds::ComponentCall call,
                           const std::array<QString, 6>& streams);

} // namespace component
