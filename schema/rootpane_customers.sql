-- consumer_dengji: the customer list of the base list window, keyed by the customer code.
CREATE TABLE consumer_dengji (
    客户编号 char(10) NOT NULL,
    客户名称 char(50) NULL,
    联系电话 char(50) NULL,
    地址 char(100) NULL,
    PRIMARY KEY (客户编号)
);
