#pragma once

// Qt Quick puts the web views' frames on the screen. Where OpenGL is drawn by the processor
// (Mesa's software rasterizers, on a machine or virtual machine without a GPU), each frame
// composes the whole window through it at a cost many times that of Qt Quick's own
// software renderer, which then takes over. A QT_QUICK_BACKEND the user set stands.
// Call after QApplication is made and before any web view.
void choose_scene_graph();
