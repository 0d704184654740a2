// ESLint for every script of the repository: the page's modules run in browsers, its service
// worker in one, and the tests, benchmarks and picture makers under Node, where the functions
// they hand to a page run in the browser (hence both sets of globals there).
//
// eslint:recommended finds what is plainly wrong (undefined names, unreachable code, a
// constant condition). On top of it, each rule for a fault this code could make unseen:
//   eqeqeq               `==` converts: a text field's "0" equals 0 and "" equals 0
//   no-var, prefer-const every name is block-scoped, and one never reassigned says so
//   no-shadow            a handler's parameter named like a module's control hides it
//   no-unused-vars       as recommended, but an argument named _ or _something is a place kept
//   no-console           off: the page reports what it cannot do to the console, by design

import js from "@eslint/js";
import globals from "globals";

export default [
  { ignores: ["**/node_modules/", "build/"] },
  js.configs.recommended,
  {
    languageOptions: { ecmaVersion: 2024, sourceType: "module" },
    rules: {
      eqeqeq: "error",
      "no-var": "error",
      "prefer-const": "error",
      "no-shadow": "error",
      "no-unused-vars": ["error", { argsIgnorePattern: "^_", caughtErrors: "none" }],
      "no-console": "off",
    },
  },
  { files: ["web/**/*.js", "bench/web/bare/*.js"], languageOptions: { globals: globals.browser } },
  {
    files: ["web/sw.js"],
    languageOptions: { sourceType: "script", globals: globals.serviceworker },
  },
  {
    files: ["tests/**/*.mjs", "bench/**/*.mjs", "scripts/**/*.mjs"],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
];
