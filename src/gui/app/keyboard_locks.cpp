/*
 * Finds the state of the three lock keys from the LED entries under /sys/class/leds, keeping "no
 * such LED" apart from "LED off".
 */
#include "keyboard_locks.h"

#include <QDir>
#include <QFile>

namespace tarvelo::gui {

namespace {
// Any keyboard's LED of that kind lit counts.
std::optional<bool> ledLit(const QString& suffix)
{
    const QDir leds(QStringLiteral("/sys/class/leds"));
    const QStringList names = leds.entryList({QStringLiteral("*::") + suffix}, QDir::Dirs | QDir::System);
    // No match means the state is unknown, which differs from false.
    if (names.isEmpty())
        return std::nullopt;
    bool lit = false;
    for (const QString& name : names) {
        QFile brightness(leds.filePath(name + QStringLiteral("/brightness")));
        // A file that cannot be opened counts as not lit.
        if (brightness.open(QIODevice::ReadOnly) && brightness.readAll().trimmed().toInt() > 0)
            lit = true;
    }
    return lit;
}
} // namespace

std::optional<KeyboardLocks> readKeyboardLocks()
{
    const auto caps = ledLit(QStringLiteral("capslock"));
    const auto num = ledLit(QStringLiteral("numlock"));
    const auto scroll = ledLit(QStringLiteral("scrolllock"));
    // Gives up only when all three kinds are missing; otherwise a missing one is reported as off.
    if (!caps && !num && !scroll)
        return std::nullopt;
    return KeyboardLocks{caps.value_or(false), num.value_or(false), scroll.value_or(false)};
}

} // namespace tarvelo::gui
