#pragma once

#include <QString>
#include <QUrl>

namespace velmora {

// The tool window shows web pages only: http and https addresses with a host.
bool IsWebAddress(const QUrl& address);

// The address the program was given, read leniently ("example.com/x" is taken as http); an
// empty URL when it is not a web address.
QUrl ToolAddressArgument(const QString& argument);

// The page shown instead of one that could not be loaded: plain text saying which address failed
// and why (both escaped), in the window's own look.
QString LoadFailurePage(const QUrl& address, const QString& reason);

}  // namespace velmora
