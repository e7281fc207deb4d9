#pragma once

class QFontMetrics;

namespace ZEPHRA {

// The metrics of a 10-point font of the application's default family that the manager's
// default column widths are measured with; built on first use and kept.
const QFontMetrics& managerFontMetrics();

} // namespace ZEPHRA
