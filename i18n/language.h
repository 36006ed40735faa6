#pragma once

// The two languages of the window's own texts. Chinese is the language at every start.
enum class Language { Chinese, English };
