// What the page uses of browsers that TypeScript's own types of the DOM do not have yet:
// Trusted Types, through which alone the page makes its one script address (offline.js).

interface TrustedScriptURL {
  readonly brand: unique symbol;
}

interface TrustedTypePolicy {
  createScriptURL(input: string): TrustedScriptURL;
}

interface TrustedTypePolicyFactory {
  createPolicy(name: string, rules: { createScriptURL?: (input: string) => string }): TrustedTypePolicy;
}

interface Window {
  readonly trustedTypes?: TrustedTypePolicyFactory;
}

interface ServiceWorkerContainer {
  register(scriptURL: string | URL | TrustedScriptURL,
           options?: RegistrationOptions): Promise<ServiceWorkerRegistration>;
}
