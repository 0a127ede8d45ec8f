// Whois look-ups that become documents.
#include "organizer/main_form.h"

void TForm1::ImportWhoisClick() {
    // Will ask for a domain, look it up and store the answer as a document.
}
