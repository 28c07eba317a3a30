// loanbook registration
