// Slides with text and speaker notes for test packages, laid out as a
// presentation program saves them: the presentation part lists the slides by
// relationship id, and each slide with notes points at its notes part.
#pragma once

#include "support/PackageBuilder.h"

#include <QStringList>

#include <vector>

struct SlideSpec
{
    QStringList paragraphs; // one a:p each, its text in one a:t run
    QStringList notes;      // the notes page's paragraphs; none: no notes part
};

// A slide (or notes) part with one text box holding the paragraphs.
QByteArray SlideXml(const QStringList& paragraphs, const char* root = "p:sld");

// Sets ppt/presentation.xml and its relationships to list the slides in the
// given order as ppt/slides/slide<N>.xml, N from 1, and adds their parts.
PackageBuilder& AddSlides(PackageBuilder& builder, const std::vector<SlideSpec>& slides);
