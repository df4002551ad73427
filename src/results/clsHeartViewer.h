#pragma once
// The heart-station results of the sites that keep the heart station's log
// book: the log book's form type (and, for a treadmill test, its protocol)
// chooses the printed form of a request.
#include <QString>
#include <QVariant>

class clsHeartViewer {
public:
    // Opens the request's form in a new viewer. A request missing from the
    // log book, or a form type without a form, opens nothing. Failures show
    // the common error message and return.
    void ViewHeartResult(const QString& RequestNum);

    // The form of a log-book entry: its template and viewer title; an empty
    // template for an entry without a form.
    struct Form {
        QString file, title;
    };
    static Form FormOf(const QString& FormType, const QVariant& TreadmillType);
};

// The one instance, made on first use and kept for the rest of the run.
clsHeartViewer& HeartViewer();
