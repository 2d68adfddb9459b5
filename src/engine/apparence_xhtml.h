// The look of a page carried across Tidy's XHTML conversion.
//
// Tidy's options are the program's choice (engine/options_tidy.h), and some
// of them change how a page shows: the clean-up turns <center> into a div
// whose text is centred (a table in it is no longer centred), the body's
// margin attributes and <nobr> are dropped as proprietary, text written
// straight in the body (or in a blockquote or a form) is wrapped in a
// paragraph of its own, with a paragraph's margins, and an image without
// alt text is given "img" for one. Around each run, the page says the same
// in markup and CSS Tidy keeps:
//   - before Tidy (preparer_apparence_xhtml), on the page as the engine
//     wrote it:
//       - a table centred by a <center> around it (no align of its own,
//         and no element between that says how to align) is given
//         align="center", kept by Tidy, which centres it in Tidy's div, and
//         "text-align:start" first in its style: a browser gives a table in
//         a <center> the start alignment, where it would inherit the div's
//         "text-align: center";
//       - <nobr> becomes <span style="white-space:nowrap">, and its end
//         tag </span> (an end tag with no <nobr> open is left to Tidy);
//       - every <p> of the page is given a marker attribute, so that the
//         paragraphs Tidy adds can be told from the page's own after;
//       - an image without alt is given a marker alt;
//       - the margins the body's leftmargin, topmargin, marginwidth and
//         marginheight give are noted.
//   - after Tidy (rendre_apparence_xhtml), on Tidy's result:
//       - the marker attributes go; a paragraph without one or any other
//         attribute, that holds something, is one Tidy added: it is given
//         style="margin:0";
//       - the marker alt goes, the image left without alt as the page had
//         it: an image that cannot be loaded then shows as in the original
//         (the broken-image icon), not as the word "img", nor as nothing at
//         all, as it would with an empty alt;
//       - the body's margins are written as a "body" rule in a style block
//         of the head, before the page's own style blocks and sheets,
//         which a browser lets win over the attributes as over this rule.
// Nothing is done in comments, scripts, style blocks, titles, text areas
// and xmp blocks. A page that already holds a marker has that step left
// out.
//
// Both work on the page's bytes in an ASCII-compatible charset; a page in
// another (UTF-16) shows none of these tags and is left as it is.
#pragma once

#include <string>

namespace cassora {

// What the step after Tidy needs to know of the page before it.
struct ApparenceXhtml {
  // The body's margins as CSS declarations ("margin-left: 0px; ..."), empty
  // when its attributes give none.
  std::string marges_body;
  // The page's own paragraphs (if it has any) carry the marker: a
  // paragraph without it is Tidy's.
  bool paragraphes_marques = false;
  bool images_marquees = false;      // images without alt carry the marker alt
};

// Before Tidy: rewrites the page as above and answers what the step after
// Tidy needs.
ApparenceXhtml preparer_apparence_xhtml(std::string& page);

// After Tidy: mends Tidy's result as above.
void rendre_apparence_xhtml(std::string& page, const ApparenceXhtml& apparence);

}  // namespace cassora
