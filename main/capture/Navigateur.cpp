/*
 * Base of the embedded browser: engine setup that must run before the application exists, and a
 * loader whose factory builds the concrete browser as a child of the given parent.
 */
#include "main/capture/Navigateur.h"

#include "main/capture/ChargeurModule.h"

#include <QCoreApplication>
#include <unistd.h>

Navigateur::Navigateur(QWidget* parent)
    : QWidget(parent)
{
}

Navigateur::~Navigateur() = default;

void Navigateur::prepareMoteur()
{
    // The effective user id detects root; a value the user has already set is kept.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

Navigateur* Navigateur::charge(QWidget* parent)
{
    const auto fabrique = reinterpret_cast<decltype(&kalvo_cree_navigateur)>(
        Capture::fabriqueDuModule(QStringLiteral(KALVO_MODULE_NAVIGATEUR), "kalvo_cree_navigateur"));
    return fabrique ? fabrique(parent) : nullptr;
}
