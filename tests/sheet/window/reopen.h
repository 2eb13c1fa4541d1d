#pragma once
// Reading back a workbook that a test saved while the window that saved it stays open beside the
// one read back: File > Open of that very file brings the open window forward instead, so the
// test opens a copy of it.
#include <QMdiArea>
#include <QMdiSubWindow>

#include <filesystem>
#include <string>

#include "sheet/window/frmmdichild.h"
#include "sheet/window/mainframe.h"

namespace kel::test {

// `path`, or a copy of it beside it ("<name>-again<ext>") when a window of `f` holds that file.
inline std::filesystem::path OpenablePath(MainFrame& f, const std::filesystem::path& path)
{
    namespace fs = std::filesystem;
    bool open = false;
    for (QMdiSubWindow* s : f.mdi->subWindowList())
        if (auto* c = qobject_cast<frmMDIChild*>(s->widget()); c && fs::exists(path) &&
                                                              fs::exists(c->sheet().TableName) &&
                                                              fs::equivalent(c->sheet().TableName, path))
            open = true;
    if (!open)
        return path;
    const fs::path copy = path.parent_path() / (path.stem().string() + "-again" + path.extension().string());
    fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
    return copy;
}

} // namespace kel::test
