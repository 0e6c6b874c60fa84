#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

class QKeyEvent;
class QWidget;

namespace qp::shell
{

// Keys typed before a box could be read never answer it. A fast typist's
// keys (or a barcode reader's, or keys sent with no pause) that follow the
// one that opened a box come while it opens: the Return of a time closed a
// refusal before anyone saw it. So while a box is open, a key that comes at
// a stretch with the key before it (under kRafaleMs after it, whatever
// window took that one) is taken from the box until a key comes after a
// pause; a letter or a digit answers no button and is always taken. A key
// taken is offered to the widget that had the focus under the box (a hold
// of the keys there takes it in its turn), else dropped; the box then says
// so with its note, when it has one.
//
// One per port: an application event filter that follows every key's time.
class SaisieAvance : public QObject
{
public:
    // Keys under this gap (their own times, in ms) are typed at a stretch.
    static constexpr quint64 kRafaleMs = 500;

    SaisieAvance();
    ~SaisieAvance() override;
    SaisieAvance(const SaisieAvance &) = delete;
    SaisieAvance &operator=(const SaisieAvance &) = delete;

    // What a box opened now guards against, for the length of a scope.
    class Boite
    {
    public:
        // `textesRepondent`: the box takes text (an input box): letters
        // and digits answer it once typed after a pause. `dire`: the box
        // says so the first time a key is taken from it (its note).
        Boite(SaisieAvance &suivi, QWidget &boite, bool textesRepondent, std::function<void()> dire = {});
        ~Boite();
        Boite(const Boite &) = delete;
        Boite &operator=(const Boite &) = delete;

    private:
        friend class SaisieAvance;
        SaisieAvance &m_suivi;
        Boite *m_precedente;
        QPointer<QWidget> m_boite;
        // The widget that had the focus under the box.
        QPointer<QWidget> m_dessous;
        bool m_textesRepondent;
        std::function<void()> m_dire;
        bool m_dite = false;
        // A key came after a pause: the user answers (until keys come at a
        // stretch again).
        bool m_ouverte = false;
        QSet<int> m_prises;    // keys pressed and taken from the box
        QSet<int> m_acceptees; // keys pressed and let through to it
    };

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Whether a key pressed now is typed ahead of the box (no side effect).
    bool enAvance(const Boite &b, const QKeyEvent &k) const;
    // A key event of the box: true when taken from it.
    bool filtrer(Boite &b, QEvent::Type type, const QKeyEvent &k);
    void offrir(Boite &b, const QKeyEvent &k);

    Boite *m_boite = nullptr;
    bool m_toucheVue = false;
    quint64 m_derniereTouche = 0;
    // The key event let through at its first stage (the box's window): its
    // second (the widget) follows it at once.
    const QEvent *m_enCours = nullptr;
};

} // namespace qp::shell
