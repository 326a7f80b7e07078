#pragma once

class QTableWidget;
class QWidget;

namespace tarvelo::gui {

// A grid the operator reads and moves through a row at a time, never edits.
QTableWidget* readOnlyGrid(QWidget* parent, const char* objectName);

} // namespace tarvelo::gui
