// test database helpers
