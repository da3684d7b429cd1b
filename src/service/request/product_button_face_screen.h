#pragma once

#include "tabledb/dictionary/catalogue.h"

class Botao;

// Gives a product's button its caption, colour and picture. With `show_request_code` the
// request code shows in the button's corner; otherwise a daily product held on source tables
// shows there how many portions those tables have left.
void SetProductButtonFace(Botao& button, const ProductRow& product, bool show_request_code);
