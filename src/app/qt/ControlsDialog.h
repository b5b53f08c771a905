// The controls dialog: each action with its key and its pad button. A click on a key asks for the
// new key, which is the next one pressed; a click on a pad button asks for the next button pressed
// on the pad. A key or button another action has is swapped with it: that action takes the old one.
// "Defaults" puts every one back; OK keeps the choice, Cancel leaves everything as it was.
#pragma once

#include <QDialog>
#include <array>
#include <functional>

#include "app/qt/Controls.h"

class QLabel;
class QPushButton;
class QTimer;

class ControlsDialog : public QDialog {
public:
    // `padButtonsHeld` reads the pad now and gives the buttons held, by the library's numbers; with
    // none (no pad in use) the pad's buttons cannot be changed.
    ControlsDialog(const Bindings& bindings, std::function<uint32_t()> padButtonsHeld, QWidget* parent);
    const Bindings& Chosen() const { return chosen_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Show();
    void AskKey(GameAction action);
    void AskPadButton(GameAction action);
    void TakeKey(int qtKey);
    void LookAtPad();
    void Swap(std::array<int, kGameActions>& values, GameAction action, int value, bool pad);

    Bindings chosen_;
    std::function<uint32_t()> padButtonsHeld_;
    std::array<QPushButton*, kGameActions> keyButtons_{};
    std::array<QPushButton*, kGameActions> padButtons_{};
    QLabel* note_ = nullptr;
    int askingKey_ = -1;  // the action whose key is asked for
    int askingPad_ = -1;  // the action whose pad button is asked for
    uint32_t padBefore_ = 0;
    QTimer* padTimer_ = nullptr;
};
