#pragma once

class QApplication;

// The benchmark's one application, on the offscreen platform unless another is asked for, with
// the compiled-in pictures registered.
QApplication& offscreenApplication();
