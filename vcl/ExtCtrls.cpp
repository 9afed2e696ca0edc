/*
 * Loads pictures from disk, replacing the shown one only on success.
 */
#include "ExtCtrls.h"

namespace vcl {

bool TImage::LoadFromFile(const QString& path)
{
    QPixmap p;
    if (!p.load(path))
        return false;
    setPixmap(p);
    return true;
}

} // namespace vcl
