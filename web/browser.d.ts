// What the page uses of browsers that TypeScript's own types of the DOM do not have yet:
// Trusted Types, through which alone the page makes its one script address (offline.js), and
// the queue of files that an installed page is opened with (handover.js).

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

// File handling: the files that the installed page is opened with.
interface LaunchParams {
  readonly files: readonly FileSystemFileHandle[];
}

interface LaunchQueue {
  setConsumer(consumer: (params: LaunchParams) => void): void;
}

interface Window {
  readonly launchQueue?: LaunchQueue;
}

interface ServiceWorkerContainer {
  register(scriptURL: string | URL | TrustedScriptURL,
           options?: RegistrationOptions): Promise<ServiceWorkerRegistration>;
}
