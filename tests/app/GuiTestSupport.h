// Helpers of the window tests: a working folder with the key files, and actions run on
// a modal dialog once it is showing.
#pragma once

#include "TestSupport.h"

#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <functional>

namespace softkey::test {

// A path as Qt takes it, whatever the system's narrow character set.
inline QString QPath(const std::filesystem::path& path)
{
    return QString::fromStdU16String(path.u16string());
}

// A scratch folder, made current, holding softKB.skb and keydef.skb.
class WorkFolder : public ScopedTempDir {
public:
    WorkFolder();
    static const std::string KEYS;  // the softKB.skb written
    static const std::string FLAGS; // the keydef.skb written
};

// Runs action on the next modal dialog of type T as soon as it shows (the caller then
// opens it with exec()).
template <typename T> void WhenModal(std::function<void(T*)> action)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            action(dialog);
        }
    });
    timer->start();
}

} // namespace softkey::test
