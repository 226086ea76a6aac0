/*
 * Asks a throwaway off-screen OpenGL context for its renderer name, and switches Qt Quick to its
 * software scene graph when that name belongs to a processor-drawn renderer or no context could be
 * made.
 */
#include "scene_graph.h"

#include <QByteArray>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QtGlobal>

namespace {

// GL_RENDERER of the context Qt would draw with; empty when there is none.
QByteArray opengl_renderer() {
  QOpenGLContext context;
  QOffscreenSurface surface;
  surface.create();
  if (!context.create() || !context.makeCurrent(&surface)) return {};
  QByteArray renderer(reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER)));
  context.doneCurrent();
  return renderer;
}

bool drawn_by_processor(const QByteArray& renderer) {
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "SWR"}) {
    if (renderer.contains(name)) return true;
  }
  // No name means OpenGL gave no usable context, so that case takes the software path too.
  return renderer.isEmpty();
}

}  // namespace

void choose_scene_graph() {
  if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND")) return;
  if (drawn_by_processor(opengl_renderer())) QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}
