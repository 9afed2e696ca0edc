#pragma once

// A drag and drop delivered as the platform delivers it: to the top-level window, which picks the widget under
// the point itself, then enter, move and drop in that order.

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>
#include <QWindow>

namespace testqt {

// Drags `data` over `target` at `local` (its own coordinates) and drops it there if the move is accepted.
// Returns whether the drop was accepted; a refused drag ends with a leave, as when the user lets go elsewhere.
inline bool DragAndDrop(QWidget* target, const QMimeData& data, QPoint local)
{
    QWidget* top = target->window();
    QWindow* window = top->windowHandle();
    if (!window)
        return false;
    const QPoint at = target->mapTo(top, local);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    bool accepted = enter.isAccepted();
    if (accepted) {
        // As the platform does, the move starts from the enter's answer.
        QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
        move.setDropAction(enter.dropAction());
        move.accept();
        QCoreApplication::sendEvent(window, &move);
        accepted = move.isAccepted();
    }
    if (!accepted) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(window, &leave);
        return false;
    }
    QDropEvent drop(QPointF(at), actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    return drop.isAccepted();
}

inline bool DragAndDrop(QWidget* target, const QMimeData& data)
{
    return DragAndDrop(target, data, target->rect().center());
}

} // namespace testqt
