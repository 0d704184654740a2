#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <string>

#include "photo/photo_size.h"
#include "ui/platform.h"

class QMimeData;
class QTimer;
class QWidget;

namespace ui {

// What a drop or a paste hands over, in the order in which it counts: a file (the first of
// the local ones), else encoded image data, else a bare bitmap's header; text is left to the
// fields as it always was; an address that is no local file, where nothing else is there, is
// refused. On a text field, text counts before image data: a spreadsheet's copied cells come
// with a picture of themselves beside their text, and a user pasting them into a field means
// the text.
struct Handover {
    enum class Kind { Nothing, File, ImageData, Bitmap, Text, Address };
    Kind kind = Kind::Nothing;
    platform::NativePath path;  // File
    QByteArray bytes;           // ImageData, Bitmap
    QString address;            // Address: the first of them
};
// `onto_field`: on a text field. Without `with_bytes`, a picture's kind alone (while it is
// dragged, before it is dropped).
Handover WhatIsHandedOver(const QMimeData& data, bool onto_field, bool with_bytes = true);

// Takes the photos a user hands a window: files and image data dropped anywhere on it or
// pasted into it (Strg+V), and the file named on the command line. A photo's size goes to
// `take`; a photo that gives none is refused in the error box, as every error of a handler is,
// with the window as its owner. Nothing is taken while a modal box is open.
//
// A drop is taken at once and read afterwards, so that the drag of the program it comes from
// is never held. A file is read beside the user-interface thread, so that a slow disk or share
// never freezes the window; after 5 seconds without an answer it is refused. What is handed
// over later replaces what is still being read.
class PhotoIntake : public QObject {
    Q_OBJECT

public:
    using Take = std::function<void(photo::PixelSize)>;

    // Watches `window` and every control on it (created before this).
    PhotoIntake(QWidget* window, Take take);

    // Reads the photo in the file at `path`.
    void ReadFile(const platform::NativePath& path);

    // How long a file may take to answer.
    static constexpr std::chrono::milliseconds kAnswerTime{5000};

    // Reads a file's photo (platform::ReadPhotoFile). Tests replace it to see what a slow file
    // does; an empty one restores the system's.
    using FileReader =
        std::function<photo::PixelSize(const platform::NativePath&, std::string_view)>;
    static void SetFileReader(FileReader reader);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Reading {
        std::future<photo::PixelSize> size;
        std::chrono::steady_clock::time_point until;
        std::string shown_name;
    };

    bool TakesInput() const;
    bool Paste();
    void TakeLater(Handover handover);
    void TakeNow(const Handover& handover);
    void LookForAnswer();

    QWidget* window_;
    Take take_;
    QTimer* answer_timer_;
    std::optional<Reading> reading_;
};

}  // namespace ui
