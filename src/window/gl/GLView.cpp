/*
 * Sets the viewport and replaces both matrices, leaving modelview current for the drawing that
 * follows.
 */
#include "GLView.h"

#include "ViewBounds.h"

#include <GL/gl.h>
#include <GL/glu.h>

void SetUpView(int clientWidth, int clientHeight) {
    glViewport(0, 0, clientWidth, clientHeight);
    const ViewBounds view = ComputeViewBounds(clientWidth, clientHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // With the eye at z = 30, world z from 29 down to -70 survives clipping.
    glOrtho(view.left, view.right, view.bottom, view.top, 1.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0.0, 0.0, 30.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
}
