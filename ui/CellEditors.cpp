/*
 * Gives the job grid its in-place editors by column: a list of rotations for the rotation column,
 * a count spin box for the count column, and the default editor for any other column. Loading and
 * saving pick the editor by its widget type, not by column, and both custom editors pass plain
 * text to the model, which decides what a cell accepts.
 */
#include "ui/CellEditors.h"

#include <QComboBox>
#include <QSpinBox>

#include "job/JobList.h"

namespace zb::ui {

QWidget* TCellEditors::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    if (index.column() == TJobList::RotationColumn) {
        auto* box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("RotationEditor"));
        box->addItems({QStringLiteral("0"), QStringLiteral("90"), QStringLiteral("180"),
                       QStringLiteral("270")});
        return box;
    }
    if (index.column() == TJobList::CountColumn) {
        auto* spin = new QSpinBox(parent);
        spin->setObjectName(QStringLiteral("CountEditor"));
        // The count starts at 1, and MaxCount is the largest int, so every positive count can be
        // chosen.
        spin->setRange(1, MaxCount);
        return spin;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void TCellEditors::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString text = index.data(Qt::EditRole).toString().trimmed();
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        // A rotation the list does not hold (from a job file) starts the list at 0.
        box->setCurrentIndex(std::max(0, box->findText(text)));
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        bool ok = false;
        // Text that is no integer, such as an empty cell, starts the spin box at 1.
        const int count = text.toInt(&ok);
        spin->setValue(ok ? count : 1);
    } else {
        QStyledItemDelegate::setEditorData(editor, index);
    }
}

void TCellEditors::setModelData(QWidget* editor, QAbstractItemModel* model,
                                const QModelIndex& index) const {
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        model->setData(index, box->currentText());
    } else if (auto* spin = qobject_cast<QSpinBox*>(editor)) {
        // Commits digits typed but not yet confirmed, so value() includes them.
        spin->interpretText();
        model->setData(index, QString::number(spin->value()));
    } else {
        QStyledItemDelegate::setModelData(editor, model, index);
    }
}

}  // namespace zb::ui
