#pragma once

#include <QTranslator>
#include <memory>

namespace qp::shell
{

// Qt's own dialogs and menus (file chooser, print dialog, input box, the
// text boxes' context menu, standard buttons) speak French like the rest of
// the program: Qt's French catalogue installed on the application for the
// life of the returned translator. Nothing when the catalogue is not
// installed: Qt's texts then stay in English.
std::unique_ptr<QTranslator> installerTraductionsQt();

} // namespace qp::shell
